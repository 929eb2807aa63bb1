#pragma once
// A record: domain.
struct Item {};
