// One exchange as another program (run under another user in tests): sarn-raw-ask SOCKET WORD. Prints
// "no answer", the reply text, or for an image reply "status S width W height H template T nonzero N" (N the
// count of non-zero image and template bytes).
#include <cstdio>
#include <memory>
#include <string>

#include "RawClient.h"
#include "protocol/PipeCodec.h"

int main(int argc, char** argv) {
  using namespace sarn;
  if (argc != 3) {
    std::fprintf(stderr, "usage: sarn-raw-ask SOCKET WORD\n");
    return 2;
  }
  const auto reply = service::testing::Ask(argv[1], argv[2]);
  if (!reply) {
    std::printf("no answer\n");
    return 1;
  }
  auto image = std::make_unique<protocol::ImageReply>();
  if (reply->size() == protocol::kImageReplyBytes && protocol::DecodeImageReply(*reply, *image)) {
    long nonzero = 0;
    for (const auto byte : image->image) nonzero += byte != 0;
    for (const auto byte : image->isoTemplate) nonzero += byte != 0;
    std::printf("status %d width %d height %d template %d nonzero %ld\n", image->status, image->width,
                image->height, image->isoTemplateSize, nonzero);
    return 0;
  }
  std::printf("%s\n", std::string(reply->begin(), reply->end()).c_str());
  return 0;
}
