#include "link/Rfc2217Device.h"
