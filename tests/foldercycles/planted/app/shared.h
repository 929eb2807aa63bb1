#pragma once
#include "platform/db.h"
