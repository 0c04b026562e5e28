#include "../../media/MediaRoots.h"
