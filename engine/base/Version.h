#pragma once

namespace duroz2d {

// The engine's version text, as programs report it.
const char* duroz2dVersion();

}  // namespace duroz2d
