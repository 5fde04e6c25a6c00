// The computer's network adapter address: the hardware address of the first non-loopback interface (in interface
// index order) that has a non-zero one. Tests put in an address of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sarn::platform::netinfo {

using AdapterAddress = std::array<std::uint8_t, 6>;

// nullopt when the machine has no such interface or the list cannot be had.
std::optional<AdapterAddress> FirstAdapterAddress();

// "00:1A:2B:3C:4D:5E": two upper-case hex digits a byte, colons between.
std::string FormatWithColons(const AdapterAddress& address);
// "001A2B3C4D5E".
std::string FormatPlain(const AdapterAddress& address);

// While alive, FirstAdapterAddress gives `address` (nullopt: no adapter).
class ScopedAdapterAddress {
 public:
  explicit ScopedAdapterAddress(std::optional<AdapterAddress> address);
  ~ScopedAdapterAddress();
  ScopedAdapterAddress(const ScopedAdapterAddress&) = delete;
  ScopedAdapterAddress& operator=(const ScopedAdapterAddress&) = delete;
};

}  // namespace sarn::platform::netinfo
