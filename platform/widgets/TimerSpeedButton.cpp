#include "platform/widgets/TimerSpeedButton.h"
