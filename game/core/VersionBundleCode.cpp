#include "game/core/VersionBundleCode.h"
