#include "link/LocalSerialDevice.h"
