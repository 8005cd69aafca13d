#pragma once

namespace quorlix {

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

}  // namespace quorlix
