#include <algorithm>

#include "Internal.h"

namespace sarn::platform::window {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSide = 32;
constexpr int kIconGap = 12;
constexpr int kLineHeight = kCellHeight + 3;
constexpr int kMaxTextColumns = 64;
constexpr int kMinBoxWidth = 220;
constexpr Size kButton{80, 24};
constexpr int kButtonGap = 10;

constexpr Rgb kFace{240, 240, 240};
constexpr Rgb kButtonFace{225, 225, 225};
constexpr Rgb kInk{0, 0, 0};

struct ButtonSpec {
  const char* label;
  BoxAnswer answer;
};

std::vector<ButtonSpec> ButtonsOf(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok: return {{"OK", BoxAnswer::Ok}};
    case BoxButtons::OkCancel: return {{"OK", BoxAnswer::Ok}, {"Cancel", BoxAnswer::Cancel}};
    case BoxButtons::YesNo: return {{"Yes", BoxAnswer::Yes}, {"No", BoxAnswer::No}};
  }
  return {{"OK", BoxAnswer::Ok}};
}

// The text as it is drawn, split at "\n" and wrapped at spaces to `columns` characters; a word longer than a line is
// cut where the line ends.
std::vector<std::string> WrapText(std::string_view text, int columns) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view piece = text.substr(start, end - start);
    if (piece.ends_with('\r')) piece.remove_suffix(1);  // a "\r\n" line end
    std::string paragraph = PrintableText(piece);
    do {
      if (static_cast<int>(paragraph.size()) <= columns) {
        lines.push_back(paragraph);
        break;
      }
      std::size_t cut = paragraph.rfind(' ', static_cast<std::size_t>(columns));
      if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(columns);
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, paragraph[cut] == ' ' ? cut + 1 : cut);
    } while (!paragraph.empty());
    start = end + 1;
  }
  return lines;
}

}  // namespace

BoxLayout LayoutMessageBox(const BoxRequest& request, Size screen) {
  const Size limit{screen.width * 9 / 10, screen.height * 9 / 10};
  const auto buttons = ButtonsOf(request.buttons);
  const int textLeft = kMargin + (request.icon == BoxIcon::None ? 0 : kIconSide + kIconGap);
  const int columns = std::clamp((limit.width - textLeft - kMargin) / kCellWidth, 1, kMaxTextColumns);
  std::vector<std::string> lines = WrapText(request.text, columns);

  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, static_cast<int>(line.size()) * kCellWidth);
  const int buttonsWidth = static_cast<int>(buttons.size()) * (kButton.width + kButtonGap) - kButtonGap;
  const int textHeight = static_cast<int>(lines.size()) * kLineHeight;
  const int bodyHeight = std::max(textHeight, request.icon == BoxIcon::None ? 0 : kIconSide);

  BoxLayout layout;
  layout.size.width = std::min(limit.width, std::max({kMinBoxWidth, textLeft + widest + kMargin,
                                                      buttonsWidth + 2 * kMargin}));
  layout.size.height = std::min(limit.height, kMargin + bodyHeight + kMargin + kButton.height + kMargin);
  if (request.icon != BoxIcon::None) layout.icon = {kMargin, kMargin, kIconSide, kIconSide};

  const int buttonTop = layout.size.height - kMargin - kButton.height;
  int x = (layout.size.width - buttonsWidth) / 2;
  for (const auto& button : buttons) {
    layout.buttons.push_back({{x, buttonTop, kButton.width, kButton.height}, button.label, button.answer});
    x += kButton.width + kButtonGap;
  }
  // Lines that would reach the buttons are clipped.
  const int textTop = kMargin + std::max(0, (bodyHeight - textHeight) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = textTop + static_cast<int>(i) * kLineHeight;
    if (y + kCellHeight > buttonTop - kMargin / 2) break;
    layout.lines.push_back({{textLeft, y}, std::move(lines[i])});
  }
  return layout;
}

namespace {

void PaintIcon(Painter& paint, const Rect& area, BoxIcon icon) {
  struct Look {
    Rgb disc;
    Rgb mark;
    const char* sign;
  };
  Look look{};
  switch (icon) {
    case BoxIcon::None: return;
    case BoxIcon::Information: look = {{30, 90, 200}, kFace, "i"}; break;
    case BoxIcon::Question: look = {{30, 90, 200}, kFace, "?"}; break;
    case BoxIcon::Warning: look = {{240, 190, 0}, kInk, "!"}; break;
    case BoxIcon::Error: look = {{200, 30, 30}, kFace, "x"}; break;
  }
  paint.FillEllipse(area, look.disc);
  paint.Text({area.x + (area.width - kCellWidth) / 2, area.y + (area.height - kCellHeight) / 2}, look.sign,
             look.mark);
}

}  // namespace

void PaintMessageBox(Canvas& canvas, const BoxLayout& layout, BoxIcon icon) {
  Painter paint(canvas);
  paint.Fill({0, 0, layout.size.width, layout.size.height}, kFace);
  paint.Frame({0, 0, layout.size.width, layout.size.height}, {160, 160, 160});
  PaintIcon(paint, layout.icon, icon);
  for (const auto& line : layout.lines) paint.Text(line.at, line.text, kInk);
  for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
    const auto& button = layout.buttons[i];
    paint.RoundRect(button.area, 6, kInk, kButtonFace);
    if (i == 0) paint.Frame(button.area.Inset(2), {90, 90, 90});  // the default button
    const int labelWidth = TextWidth(button.label);
    paint.Text({button.area.x + (button.area.width - labelWidth) / 2,
                button.area.y + (button.area.height - kCellHeight) / 2},
               button.label, kInk);
  }
}

std::optional<BoxAnswer> AnswerForKey(BoxButtons buttons, Key key) {
  if (buttons == BoxButtons::YesNo) return std::nullopt;
  if (key == Key::Return) return DefaultAnswer(buttons);
  if (key == Key::Escape) return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
  return std::nullopt;
}

namespace {

// Keeps the owner from taking input while a box is open over it.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(Surface* owner) : owner_(owner), was_(owner && owner->Enabled()) {
    if (owner_) owner_->SetEnabled(false);
  }
  ~OwnerDisabled() {
    if (owner_) owner_->SetEnabled(was_);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  Surface* owner_;
  bool was_;
};

std::optional<BoxAnswer> RunUnshownBox(ModalLoop& loop, Surface* owner, const UnshownBoxAnswer& planned) {
  if (planned.openFor <= Milliseconds{0}) return planned.answer;
  OwnerDisabled disabled(owner);
  const int dismissals = loop.Dismissals();
  bool closed = false;
  const TimerId timer = loop.StartTimer(planned.openFor, [&] { closed = true; });
  loop.RunUntil([&] { return closed || loop.Dismissals() != dismissals; });
  loop.StopTimer(timer);
  if (!closed) return std::nullopt;
  return planned.answer;
}

Point BoxPosition(Size box, Surface* owner, Size screen) {
  const Rect over = owner ? owner->Placement() : Rect{0, 0, screen.width, screen.height};
  return {over.x + (over.width - box.width) / 2, over.y + (over.height - box.height) / 2};
}

std::optional<BoxAnswer> RunShownBox(ModalLoop& loop, Surface* owner, const BoxRequest& request) {
  Backend& backend = loop.GetBackend();
  const BoxLayout layout = LayoutMessageBox(request, backend.ScreenSize());
  auto box = backend.CreateSurface({request.caption, layout.size,
                                    BoxPosition(layout.size, owner, backend.ScreenSize()), true, owner});
  if (!box) return internal::AnswerWithoutDisplay(request);
  PaintMessageBox(box->Pixels(), layout, request.icon);
  box->Present();

  std::optional<BoxAnswer> answer;
  box->SetEvents({
      .press =
          [&](Point at) {
            for (const auto& button : layout.buttons) {
              if (button.area.Contains(at)) answer = button.answer;
            }
          },
      .closeRequest = [&] { answer = AnswerForKey(request.buttons, Key::Escape); },
      .key = [&](Key key) { answer = AnswerForKey(request.buttons, key); },
      .connectionLost = [&] { answer = DefaultAnswer(request.buttons); },
  });
  OwnerDisabled disabled(owner);
  const int dismissals = loop.Dismissals();
  loop.RunUntil([&] { return answer.has_value() || loop.Dismissals() != dismissals; });
  if (loop.Dismissals() != dismissals) return std::nullopt;
  return answer;
}

}  // namespace

std::optional<BoxAnswer> RunMessageBox(ModalLoop& loop, Surface* owner, const BoxRequest& request) {
  if (const auto planned = loop.GetBackend().AnswerUnshown(request)) return RunUnshownBox(loop, owner, *planned);
  return RunShownBox(loop, owner, request);
}

}  // namespace sarn::platform::window
