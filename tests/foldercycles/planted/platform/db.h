#pragma once
  #  include "products/item.h"
