// GDI+ needs the COM stream types that WIN32_LEAN_AND_MEAN leaves out, and its
// headers use unqualified min/max, which NOMINMAX removes.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus

#include <gdiplus.h>
