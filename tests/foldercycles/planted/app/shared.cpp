#include "app/shared.h"
#include "receiving/posting.h"
