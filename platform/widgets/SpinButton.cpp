#include "platform/widgets/SpinButton.h"
