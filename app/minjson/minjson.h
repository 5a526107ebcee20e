// The front end's JSON library: the value type, the lenient parser and the two
// writers. Include this one header to use any of them.
#pragma once

#include "app/minjson/dump.h"
#include "app/minjson/parse.h"
#include "app/minjson/value.h"
