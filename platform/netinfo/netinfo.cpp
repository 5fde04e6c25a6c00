#include "platform/netinfo.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

namespace sarn::platform::netinfo {
namespace {

std::mutex overrideLock;
bool overridden = false;
std::optional<AdapterAddress> overrideAddress;

std::optional<AdapterAddress> ReadInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<AdapterAddress> best;
  int bestIndex = INT_MAX;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    if ((entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    if (link->sll_halen != 6) continue;
    AdapterAddress address{};
    std::copy(link->sll_addr, link->sll_addr + 6, address.begin());
    if (std::all_of(address.begin(), address.end(), [](std::uint8_t b) { return b == 0; })) continue;
    if (link->sll_ifindex < bestIndex) {
      bestIndex = link->sll_ifindex;
      best = address;
    }
  }
  freeifaddrs(list);
  return best;
}

std::string Format(const AdapterAddress& address, bool colons) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (colons && i > 0) text += ':';
    std::snprintf(pair, sizeof pair, "%02X", address[i]);
    text += pair;
  }
  return text;
}

}  // namespace

std::optional<AdapterAddress> FirstAdapterAddress() {
  {
    std::lock_guard<std::mutex> hold(overrideLock);
    if (overridden) return overrideAddress;
  }
  return ReadInterfaces();
}

std::string FormatWithColons(const AdapterAddress& address) { return Format(address, true); }
std::string FormatPlain(const AdapterAddress& address) { return Format(address, false); }

ScopedAdapterAddress::ScopedAdapterAddress(std::optional<AdapterAddress> address) {
  std::lock_guard<std::mutex> hold(overrideLock);
  overridden = true;
  overrideAddress = address;
}

ScopedAdapterAddress::~ScopedAdapterAddress() {
  std::lock_guard<std::mutex> hold(overrideLock);
  overridden = false;
  overrideAddress.reset();
}

}  // namespace sarn::platform::netinfo
