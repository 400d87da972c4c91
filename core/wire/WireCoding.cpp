#include "wire/WireCoding.h"

// Filled in with the date coding.
