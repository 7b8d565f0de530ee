#pragma once
#include "catalogue/Book.h"
