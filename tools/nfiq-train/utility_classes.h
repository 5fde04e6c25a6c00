// Utility classes: bounds on the normalised genuine score that give the five NFIQ classes set shares.
#pragma once

#include <array>
#include <vector>

namespace sarn::nfiqtrain {

// The shares the five classes take on the training set, best first.
inline constexpr std::array<double, 5> kClassShares{0.30, 0.47, 0.19, 0.01, 0.02};

// Utility at or above bounds[k] gives class k + 1 or better; descending.
using UtilityBounds = std::array<double, 4>;

// Bounds at the quantiles of the utilities that give each class its share (shares normalised to sum 1); a run of
// equal utilities across a quantile goes to the worse class.
UtilityBounds BoundsForShares(std::vector<double> utilities, const std::array<double, 5>& shares);

int UtilityClass(double utility, const UtilityBounds& bounds);

// Bounds on the model's latent values that give its classes the shares; images rated 5 before the model are
// -infinity. A bound that falls among those (they fill the worst classes' shares on their own) falls back to the
// fitted bound, no higher than the bound before it, so that the model still rates the images below it as worse.
std::array<double, 4> LatentBoundsForShares(std::vector<double> latents, const std::array<double, 5>& shares,
                                            const std::array<double, 4>& fitted);

}  // namespace sarn::nfiqtrain
