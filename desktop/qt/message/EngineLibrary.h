// The engine binding lives in the core (core/message/EngineLibrary.h); its
// file names and reasons are the core's strings.
#pragma once

#include "core/message/EngineLibrary.h"
