#pragma once
#include "app/shared.h"
// #include "receiving/posting.h" is not an include
#include <receiving/posting.h>
