#include "platform/widgets/SpinEdit.h"
