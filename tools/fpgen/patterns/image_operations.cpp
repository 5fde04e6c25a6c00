// Noise, blur and geometric operations on grey images.
#include <algorithm>
#include <cmath>

#include "fpgen/patterns.h"
#include "fpgen/random.h"
#include "pattern_math.h"

namespace fpgen::patterns {
namespace {

// Kernel half-width in standard deviations.
constexpr double kBlurRadiusSigmas = 3.0;

// Bilinear sample at (x, y); `fill` outside the pixel centres' hull.
double Sample(const Image& image, double x, double y, std::uint8_t fill) {
  if (!(x >= 0.0 && y >= 0.0 && x <= image.width - 1 && y <= image.height - 1)) {
    return fill;
  }
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, image.width - 1);
  const int y1 = std::min(y0 + 1, image.height - 1);
  const double fx = x - x0;
  const double fy = y - y0;
  const double top = image.at(x0, y0) * (1.0 - fx) + image.at(x1, y0) * fx;
  const double bottom = image.at(x0, y1) * (1.0 - fx) + image.at(x1, y1) * fx;
  return top * (1.0 - fy) + bottom * fy;
}

std::vector<double> GaussianKernel(double sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(kBlurRadiusSigmas * sigma)));
  std::vector<double> kernel(2 * radius + 1);
  double sum = 0.0;
  for (int i = -radius; i <= radius; ++i) {
    kernel[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    sum += kernel[i + radius];
  }
  for (double& weight : kernel) {
    weight /= sum;
  }
  return kernel;
}

// One pass of a separable filter along x (step 1) or y (step width), edges repeated.
std::vector<double> FilterPass(const std::vector<double>& in, int width, int height, const std::vector<double>& kernel,
                               bool alongX) {
  const int radius = static_cast<int>(kernel.size() / 2);
  std::vector<double> out(in.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0.0;
      for (int i = -radius; i <= radius; ++i) {
        const int sx = alongX ? std::clamp(x + i, 0, width - 1) : x;
        const int sy = alongX ? y : std::clamp(y + i, 0, height - 1);
        sum += kernel[i + radius] * in[static_cast<std::size_t>(sy) * width + sx];
      }
      out[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  return out;
}

}  // namespace

Image AddNoise(const Image& image, double sigma, std::uint64_t seed) {
  Random random(seed);
  Image out = image;
  for (auto& pixel : out.pixels) {
    pixel = ToPixel(pixel + sigma * random.Normal());
  }
  return out;
}

Image Blur(const Image& image, double sigma) {
  if (!(sigma > 0.0) || image.empty()) {
    return image;
  }
  const std::vector<double> kernel = GaussianKernel(sigma);
  std::vector<double> values(image.pixels.begin(), image.pixels.end());
  values = FilterPass(values, image.width, image.height, kernel, true);
  values = FilterPass(values, image.width, image.height, kernel, false);
  Image out = image;
  for (std::size_t i = 0; i < values.size(); ++i) {
    out.pixels[i] = ToPixel(values[i]);
  }
  return out;
}

Vector2 RotatePoint(Vector2 point, double degrees, double centreX, double centreY) {
  const Vector2 turn = UnitVector(degrees);
  const double dx = point.x - centreX;
  const double dy = point.y - centreY;
  return {centreX + turn.x * dx - turn.y * dy, centreY + turn.y * dx + turn.x * dy};
}

Image Rotate(const Image& image, double degrees, double centreX, double centreY, std::uint8_t fill) {
  Image out = MakeGreyImage(image.width, image.height, fill);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const Vector2 source = RotatePoint({static_cast<double>(x), static_cast<double>(y)}, -degrees, centreX, centreY);
      out.at(x, y) = ToPixel(Sample(image, source.x, source.y, fill));
    }
  }
  return out;
}

Image Rotate(const Image& image, double degrees, std::uint8_t fill) {
  return Rotate(image, degrees, (image.width - 1) / 2.0, (image.height - 1) / 2.0, fill);
}

Image Translate(const Image& image, double dx, double dy, std::uint8_t fill) {
  Image out = MakeGreyImage(image.width, image.height, fill);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.at(x, y) = ToPixel(Sample(image, x - dx, y - dy, fill));
    }
  }
  return out;
}

Image Crop(const Image& image, int x, int y, int width, int height, std::uint8_t fill) {
  Image out = MakeGreyImage(width, height, fill);
  for (int row = 0; row < out.height; ++row) {
    for (int column = 0; column < out.width; ++column) {
      const int sx = x + column;
      const int sy = y + row;
      if (image.contains(sx, sy)) {
        out.at(column, row) = image.at(sx, sy);
      }
    }
  }
  return out;
}

}  // namespace fpgen::patterns
