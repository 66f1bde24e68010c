#include "link/EnumeratePorts.h"
