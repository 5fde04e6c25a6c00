// Windows and message boxes for the kit's own user interface: the lock that says a capture window is open in some
// process of this user, message boxes that a person answers, and what a window is drawn with: a software canvas
// (24-bit RGB), a built-in font, BMP pictures, a modal loop with timers, and backends that show the canvas (Xlib)
// or keep it in memory (headless, scriptable in tests). Without a usable display every box is headless: its
// caption, text and answer go to the host's log sink and it takes its default answer (the first button) at once.
// Tests script the answers and record every box.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sarn::platform::window {

// ---- "a capture window is open" ------------------------------------------------------------------------------

// The lock file, "capture-window.lock" in the per-user private temporary folder; nullopt when that folder is
// refused.
std::optional<std::filesystem::path> CaptureWindowLockPath();

// An exclusive flock on the lock file, held for the life of the object (move-only). A second holder in this or
// another process of the user is refused.
class CaptureWindowLock {
 public:
  // nullopt when another holder has it or the file cannot be opened.
  static std::optional<CaptureWindowLock> TryAcquire();

  CaptureWindowLock(CaptureWindowLock&& other) noexcept;
  CaptureWindowLock& operator=(CaptureWindowLock&& other) noexcept;
  CaptureWindowLock(const CaptureWindowLock&) = delete;
  CaptureWindowLock& operator=(const CaptureWindowLock&) = delete;
  ~CaptureWindowLock();

 private:
  explicit CaptureWindowLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// True when some holder has the lock now (a probe that takes and drops it when free).
bool IsCaptureWindowOpen();

// ---- message boxes ---------------------------------------------------------------------------------------------

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct BoxRequest {
  std::string caption;
  std::string text;
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
};

// The first button of `buttons`: OK or Yes.
BoxAnswer DefaultAnswer(BoxButtons buttons);

// "OK", "Cancel", "Yes", "No"; "information", "warning", ... for log lines.
std::string_view AnswerName(BoxAnswer answer);
std::string_view IconName(BoxIcon icon);

// Where a headless box writes its line; each deliverable routes it into its own Logger at info level. The line
// carries the caption, the text and the answer; the sink escapes what is not printable.
using BoxLogSink = std::function<void(std::string_view line)>;
void SetBoxLogSink(BoxLogSink sink);

// Shows a box with no owner and waits for its answer. Headless when no display can be used.
BoxAnswer ShowMessageBox(const BoxRequest& request);

// ---- colours, rectangles, palettes -------------------------------------------------------------------------------

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x - x < width && p.y - y < height; }
  // The common part; an empty rectangle (all zero) when they do not meet.
  Rect Intersect(const Rect& other) const;
  // The smallest rectangle holding both; an empty one adds nothing.
  Rect Union(const Rect& other) const;
  // Smaller by `by` pixels on every side.
  Rect Inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
  Rect Offset(Point by) const { return {x + by.x, y + by.y, width, height}; }
};

using Palette = std::array<Rgb, 256>;

// Entry n is (n, n, n).
Palette GreyPalette();

// Entry i runs from `first` (0) to `second` (255): each channel is first + (second - first) * i / 255, the division
// truncating toward zero.
Palette RampPalette(Rgb first, Rgb second);

// 8-bit pixels (grey values or palette indexes), rows top-down `stride` bytes apart. Does not own the pixels.
struct GreyView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool IsEmpty() const { return pixels == nullptr || width <= 0 || height <= 0 || stride < width; }
};

// A decoded picture in RGB: rows top-down, three bytes a pixel (red, green, blue).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const;
};

// ---- text --------------------------------------------------------------------------------------------------------

// The built-in fixed-cell font covers printable ASCII (0x20..0x7E). A text is UTF-8; every code point outside
// printable ASCII, and every byte that is not valid UTF-8, shows as one "?".
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 13;

// The text as it is drawn: printable ASCII, one character a code point.
std::string PrintableText(std::string_view utf8);
// Code points of a UTF-8 text (each invalid byte counts as one).
int CodePointCount(std::string_view utf8);
// Width in pixels of the text drawn in the built-in font.
inline int TextWidth(std::string_view utf8) { return CodePointCount(utf8) * kCellWidth; }
// The text with every byte outside printable ASCII written as \xNN (\n, \r, \t and \\ as such), for log lines.
std::string EscapedText(std::string_view text);

// One glyph's cell: bit (kCellWidth - 1 - column) of row r is set where the glyph has ink.
using GlyphRows = std::array<std::uint8_t, kCellHeight>;
const GlyphRows& Glyph(char printable);

// ---- canvas ------------------------------------------------------------------------------------------------------

// What a window shows: 24-bit RGB, rows top-down, white at the start. It remembers the rectangle changed since
// the last TakeDamage, which a backend puts on the screen.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  // Three bytes a pixel (red, green, blue), rows top-down.
  std::span<const std::uint8_t> Bytes() const { return pixels_; }

  Rect TakeDamage();
  void Damage(const Rect& area);

 private:
  friend class Painter;
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_ * 3; }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  Rect damage_;
};

// Paints into one rectangle of a canvas (a child window's area): coordinates are the area's own, and nothing lands
// outside the area or the canvas.
class Painter {
 public:
  Painter(Canvas& canvas, const Rect& area);
  explicit Painter(Canvas& canvas) : Painter(canvas, {0, 0, canvas.Width(), canvas.Height()}) {}

  Size AreaSize() const { return {area_.width, area_.height}; }

  void Fill(const Rect& r, Rgb colour);
  // A one-pixel line along each edge of `r`.
  void Frame(const Rect& r, Rgb colour);
  // A rectangle with rounded corners (`corner` pixels), edged in `pen` and filled with `fill`.
  void RoundRect(const Rect& r, int corner, Rgb pen, Rgb fill);
  // A filled disc inside `r`.
  void FillEllipse(const Rect& r, Rgb colour);
  // The picture at its own size with its top-left corner at `at`.
  void Draw(const Picture& picture, Point at);
  // The 8-bit image through `palette`, stretched upright to `dest` by the nearest pixel.
  void Stretch(const GreyView& image, const Palette& palette, const Rect& dest);
  // The text in the built-in font, each cell's top-left corner at `at` and the next cell kCellWidth to the right;
  // the background shows through.
  void Text(Point at, std::string_view utf8, Rgb colour);

 private:
  // The part of `r` (area coordinates) that may be painted, in canvas coordinates.
  Rect Visible(const Rect& r) const;
  void Put(int canvasX, int canvasY, Rgb colour);
  void FillRounded(const Rect& r, int radius, Rgb colour);

  Canvas& canvas_;
  Rect area_;
  Rect clip_;
};

// ---- BMP pictures ------------------------------------------------------------------------------------------------

// What loads: "BM", an information header of 40 bytes or more, 1 plane, 8 bits with at most 256 colours, or 24 or
// 32 bits, no compression, rows bottom-up or top-down, width and height 1..4,096, palette, pixel offset and rows
// inside the data, at most 64 MiB.
inline constexpr std::uint64_t kMaxBmpBytes = 64ull * 1024 * 1024;
inline constexpr int kMaxBmpSide = 4096;

// nullopt when the data is not such a picture; `reason` (when given) then says why.
std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> data, std::string* reason = nullptr);

// Reads and decodes a file; a file that does not load gives nullopt and a debug line that names it.
std::optional<Picture> LoadBmpFile(const std::filesystem::path& path);

// An 8-bit BMP (rows bottom-up, padded to 4 bytes, 256-entry colour table).
std::vector<std::uint8_t> EncodeBmp8(const GreyView& image, const Palette& palette);
// A 24-bit BMP (rows bottom-up, padded to 4 bytes).
std::vector<std::uint8_t> EncodeBmp24(const Picture& picture);

// Pictures by path, each file read once; a file that did not load stays absent.
class PictureCache {
 public:
  const Picture* Get(const std::filesystem::path& path);

 private:
  std::map<std::filesystem::path, std::optional<Picture>> pictures_;
};

// Where the window layer writes its debug lines (a picture that does not load, a display that cannot be used);
// each deliverable routes them into its own Logger at debug level.
void SetDebugLogSink(BoxLogSink sink);
void LogDebug(std::string_view line);

// ---- surfaces, backends and the modal loop -----------------------------------------------------------------------

using Instant = std::chrono::steady_clock::time_point;
using Milliseconds = std::chrono::milliseconds;

enum class Key { Return, Escape, Other };

// What a surface's owner hears; each runs on the loop thread.
struct SurfaceEvents {
  std::function<void(Point)> press;    // left button, surface coordinates
  std::function<void()> closeRequest;  // the window manager's close
  std::function<void(Key)> key;
  std::function<void()> connectionLost;  // the display went away; the surface shows nothing more
};

struct SurfaceSpec {
  std::string title;  // UTF-8
  Size size;
  Point position;  // top-left corner on the screen
  bool dialog = false;
  class Surface* owner = nullptr;  // a dialog stays above its owner
};

// One top-level window: a canvas and what is shown of it.
class Surface {
 public:
  virtual ~Surface() = default;

  Canvas& Pixels() { return canvas_; }
  // Shows the part of the canvas changed since the last call.
  virtual void Present() = 0;

  void SetEvents(SurfaceEvents events) { events_ = std::move(events); }
  // A disabled surface drops presses, keys and close requests (a box is open over it).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // Where it was placed on the screen.
  Rect Placement() const { return placement_; }

  // For backends: hand on what the person did.
  void DeliverPress(Point at);
  void DeliverCloseRequest();
  void DeliverKey(Key key);
  void DeliverConnectionLost();

 protected:
  explicit Surface(const SurfaceSpec& spec)
      : canvas_(spec.size.width, spec.size.height),
        placement_{spec.position.x, spec.position.y, spec.size.width, spec.size.height} {}

 private:
  Canvas canvas_;
  Rect placement_;
  SurfaceEvents events_;
  bool enabled_ = true;
};

// A box that a backend answers without showing it: the answer and how long it stays open.
struct UnshownBoxAnswer {
  BoxAnswer answer;
  Milliseconds openFor{0};
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Size ScreenSize() const = 0;
  // The monotonic clock of this backend's loop.
  virtual Instant Now() = 0;
  // nullptr when the window cannot be created.
  virtual std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec) = 0;
  // Waits until input arrived (handed to its surfaces), `wakeDescriptor` is readable, or `deadline` passed (no
  // deadline: none).
  virtual void Wait(std::optional<Instant> deadline, int wakeDescriptor) = 0;
  // nullopt: the backend shows boxes as surfaces. Otherwise the answer of a box it does not show.
  virtual std::optional<UnshownBoxAnswer> AnswerUnshown(const BoxRequest& request) = 0;
};

using TimerId = int;

// The loop of a modal window on its thread: timers on the backend's monotonic clock, input through the backend,
// and tasks posted from any thread.
class ModalLoop {
 public:
  explicit ModalLoop(Backend& backend);
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;

  Backend& GetBackend() { return backend_; }

  // Ticks every `period`; a tick that comes due fires once and the next one is due a period after it ran, so a
  // stall brings one late tick, never a burst.
  TimerId StartTimer(Milliseconds period, std::function<void()> tick);
  void StopTimer(TimerId id);

  // From any thread: runs `task` on the loop thread. Posts made before the loop wakes are taken in one wake.
  void Post(std::function<void()> task);

  // Runs until Quit; runs nest (a box inside a window), and Quit ends the innermost one.
  int Run();
  void Quit(int code);
  // Runs until `done` holds (checked after every wake) or a run it is nested in was quit.
  void RunUntil(const std::function<bool()>& done);
  // True from a Quit until the Run it ended returns.
  bool Quitting() const;

  // Ends every box open in this loop now, their answers dropped.
  void DismissBoxes() { ++dismissals_; }
  int Dismissals() const { return dismissals_; }

 private:
  struct Timer;
  void Turn();
  void RunDueTimers();
  void RunPosted();
  std::optional<Instant> NextDeadline() const;

  Backend& backend_;
  int wake_ = -1;
  std::vector<std::unique_ptr<Timer>> timers_;
  TimerId nextTimer_ = 1;
  struct PostQueue;
  std::unique_ptr<PostQueue> posted_;
  std::vector<std::optional<int>> runs_;
  int dismissals_ = 0;
};

// ---- message boxes drawn by the kit ------------------------------------------------------------------------------

// Where each piece of a box goes, in the box's own pixels.
struct BoxLayout {
  Size size;
  Rect icon;  // empty without an icon
  struct Line {
    Point at;
    std::string text;
  };
  std::vector<Line> lines;  // already split at "\n", wrapped and clipped to the box
  struct Button {
    Rect area;
    std::string label;
    BoxAnswer answer;
  };
  std::vector<Button> buttons;
};

// The text is split at "\n" and wrapped at spaces (a word longer than a line is cut); the box is at most 90 % of
// the screen each way and its text is clipped beyond.
BoxLayout LayoutMessageBox(const BoxRequest& request, Size screen);
void PaintMessageBox(Canvas& canvas, const BoxLayout& layout, BoxIcon icon);
// The answer a key gives: Return the default button, Escape Cancel (OK in an OK-only box); a Yes/No box answers
// only by its buttons.
std::optional<BoxAnswer> AnswerForKey(BoxButtons buttons, Key key);

// Shows a box inside `loop`, centred over `owner` (none: on the screen), and waits for its answer; timers keep
// running and the owner takes no input meanwhile. A box the backend cannot show is answered as without a display.
// nullopt when the loop's boxes were dismissed or its run was quit while the box was open.
std::optional<BoxAnswer> RunMessageBox(ModalLoop& loop, Surface* owner, const BoxRequest& request);

// ---- backends ----------------------------------------------------------------------------------------------------

// No display: the real monotonic clock, a 1024 x 768 screen, windows kept in memory; boxes take their default
// answer at once and are logged (or go to the newest ScopedBoxRecorder).
std::unique_ptr<Backend> MakeHeadlessBackend();

// A connection of its own to `display` (nullptr: $DISPLAY); nullptr when there is no connection or no TrueColor
// visual of depth 24 or 32.
std::unique_ptr<Backend> MakeXlibBackend(const char* display = nullptr);

enum class DisplayChoice { Headless, Xlib, Unusable };
// DISPLAY unset or empty: headless; set: Xlib, or unusable when it cannot be opened as above.
DisplayChoice ChooseDisplay();

// The backend a capture window uses: headless without DISPLAY, Xlib on a usable display, nullptr when DISPLAY is
// set but cannot be used (the window cannot be created).
std::unique_ptr<Backend> MakeWindowBackend();

// A headless backend on a fake clock that runs a script, for tests. Fake time starts at 0 and moves straight to
// whatever is due next (timer or scripted step) until the horizon; there it stops and the loop waits for posts.
class ScriptedBackend : public Backend {
 public:
  explicit ScriptedBackend(Size screen = {1024, 768});
  ~ScriptedBackend() override;

  // Steps in fake time from the start; presses and close requests go to the first surface still open.
  void PressAt(Milliseconds when, Point where);
  void CloseRequestAt(Milliseconds when);
  // The display goes away: every open surface hears it.
  void LoseConnectionAt(Milliseconds when);
  void At(Milliseconds when, std::function<void()> action);
  // Answers of the boxes in order (the default at once once they run out).
  void AnswerBoxes(std::deque<UnshownBoxAnswer> answers);
  // Fake time does not pass `horizon` (default 60 s); a loop then waiting 20 s of real time for a post aborts.
  void SetHorizon(Milliseconds horizon) { horizon_ = horizon; }
  // Time passes while the loop thread is busy (a handler that blocks), without a turn of the loop.
  void Stall(Milliseconds by) { elapsed_ += by; }

  Milliseconds Elapsed() const { return elapsed_; }
  struct ShownBox {
    BoxRequest request;
    BoxAnswer answer;
    Milliseconds at;
  };
  std::vector<ShownBox> Boxes() const { return boxes_; }
  // The surfaces still open, oldest first.
  std::vector<Surface*> Surfaces() const;

  Size ScreenSize() const override { return screen_; }
  Instant Now() override { return Instant{} + elapsed_; }
  std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec) override;
  void Wait(std::optional<Instant> deadline, int wakeDescriptor) override;
  std::optional<UnshownBoxAnswer> AnswerUnshown(const BoxRequest& request) override;

 private:
  struct Step {
    Milliseconds when;
    std::function<void()> run;
  };
  void AddStep(Milliseconds when, std::function<void()> run);
  void RunDueSteps();

  Size screen_;
  Milliseconds elapsed_{0};
  Milliseconds horizon_{60000};
  std::vector<Step> steps_;  // by time, then in the order given
  std::deque<UnshownBoxAnswer> answers_;
  std::vector<ShownBox> boxes_;
  std::shared_ptr<std::vector<Surface*>> surfaces_;  // shared with the surfaces, which leave it when destroyed
};

// ---- test support ----------------------------------------------------------------------------------------------

namespace internal {
BoxAnswer AnswerWithoutDisplay(const BoxRequest& request);
}

// While alive, every box of the process is recorded here instead of being shown: it answers from `answers` in order
// (the default answer once they run out). Nested recorders: the newest one takes the boxes.
class ScopedBoxRecorder {
 public:
  explicit ScopedBoxRecorder(std::deque<BoxAnswer> answers = {});
  ScopedBoxRecorder(const ScopedBoxRecorder&) = delete;
  ScopedBoxRecorder& operator=(const ScopedBoxRecorder&) = delete;
  ~ScopedBoxRecorder();

  struct Shown {
    BoxRequest request;
    BoxAnswer answer;
  };
  // A copy of what was shown so far (boxes may come from other threads).
  std::vector<Shown> Boxes() const;

 private:
  friend BoxAnswer internal::AnswerWithoutDisplay(const BoxRequest& request);
  BoxAnswer Record(const BoxRequest& request);

  struct State;
  State* state_;
  ScopedBoxRecorder* previous_;
};

}  // namespace sarn::platform::window
