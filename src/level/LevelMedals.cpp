#include "level/LevelMedals.h"
