#include "catalogue/ConfigLoader.h"
