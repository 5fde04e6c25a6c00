#include "window/CaptureWindow.h"

#include <string>

#include "window/Prompts.h"
#include "Running.h"

namespace sarn::core::window {
namespace {

constexpr pw::Milliseconds kAnimationPeriod{83};
constexpr pw::Milliseconds kStatusPeriod{833};
constexpr pw::Milliseconds kResultPeriod{500};
constexpr int kLastFrame = 38;
constexpr int kEndedBothThreads = 2;
constexpr const char* kDialogPrefix = "$QVCore$#Feature Dialog# ";
constexpr const char* kEndingPrefix = "$QVCore$ #Feature Dialog# ";

}  // namespace

CaptureWindow::Running::Running(WindowSession& session, pw::Backend& backend, const std::filesystem::path& systemFolder)
    : session_(session),
      loop_(backend),
      look_(session.Look()),
      layout_(LayoutWindow(look_.threeCapture, backend.ScreenSize())),
      pictures_(systemFolder, look_.scannerKind) {
  const std::string& name = look_.title.empty() ? look_.caption : look_.title;
  surface_ = backend.CreateSurface(
      {name, {layout_.window.width, layout_.window.height}, {layout_.window.x, layout_.window.y}});
  if (!surface_) return;
  pw::SurfaceEvents events;
  events.press = [this](pw::Point at) { OnPress(at); };
  events.closeRequest = [this] { RunExitFlow(true); };  // the window manager's close runs the Exit flow
  events.connectionLost = [this] { RunExitFlow(false); };
  surface_->SetEvents(std::move(events));
}

void CaptureWindow::Running::Show() {
  PaintAll();
  Present();
  loop_.StartTimer(kAnimationPeriod, [this] { OnFrameTick(&Running::PaintAnimation); });
  loop_.StartTimer(kStatusPeriod, [this] { OnFrameTick(&Running::PaintStatus); });
  loop_.StartTimer(kResultPeriod, [this] { OnResultTick(); });
}

void CaptureWindow::Running::RedrawSlot(int slot) {
  if (slot == -1) {
    PaintAll();
  } else if (slot == 0) {
    PaintAnimation();
  } else if (layout_.threeCapture && slot >= 1 && slot <= std::min(look_.capturesExpected, 3)) {
    PaintThumbnail(slot);
  }
  Present();
}

void CaptureWindow::Running::EndNow() {
  LogDialog("Window ended by the stop request");
  loop_.DismissBoxes();
  loop_.Quit(0);
}

void CaptureWindow::Running::OnFrameTick(void (Running::*paint)()) {
  if (++frame_ > kLastFrame) frame_ = 1;
  (this->*paint)();
  Present();
}

void CaptureWindow::Running::LogDialog(std::string_view what, LogLevel level) {
  session_.Log(level, std::string(kDialogPrefix).append(what));
}

std::optional<pw::BoxAnswer> CaptureWindow::Running::Ask(const pw::BoxRequest& request) {
  ++boxesOpen_;
  const auto answer = pw::RunMessageBox(loop_, surface_.get(), request);
  --boxesOpen_;
  return answer;
}

void CaptureWindow::Running::OnPress(pw::Point at) {
  if (layout_.exitButton.Contains(at)) RunExitFlow(true);
}

void CaptureWindow::Running::RunExitFlow(bool confirm) {
  if (loop_.Quitting()) return;
  LogDialog("Start of Exit Button Click...");
  if (confirm) {
    const auto answer = Ask({"Morvane Application", "Are you sure want to exit from capturing process?",
                             pw::BoxButtons::YesNo, pw::BoxIcon::Information});
    if (answer != pw::BoxAnswer::Yes) return;
  }
  if (exitClicked_) {
    LogDialog("Exit Button release Click...");
    return;
  }
  exitClicked_ = true;
  session_.Log(LogLevel::Info, "$QVCore$ before calling connect to service stop ");
  if (session_.Exit() != 0) {
    exitClicked_ = false;  // the window stays and Exit works again
  } else {
    loop_.Quit(0);
  }
  LogDialog("end of Exit Button Click...");
}

void CaptureWindow::Running::OnResultTick() {
  // Behind an open box of this window nothing more is decided: no second prompt, no ending.
  if (boxesOpen_ > 0 || loop_.Quitting()) return;
  if (!session_.CycleEnded()) return;
  session_.AcknowledgeCycle();
  session_.SetMessageBoxShown(false);
  if (!HandleNotice()) {
    session_.TakeTemplate();
    if (session_.AllCapturesDone() && session_.EndedThreads() == kEndedBothThreads) EndBy(Ending::Completed);
  }
  session_.SetMessageBoxShown(false);
}

// The first raised notice in the table's order: its prompt and what the answer does. False when none is raised.
bool CaptureWindow::Running::HandleNotice() {
  for (const Prompt& prompt : kPrompts) {
    if (prompt.threeCaptureOnly && !look_.threeCapture) continue;
    if (!session_.TakeNotice(prompt.notice)) continue;
    session_.SetMessageBoxShown(true);
    const auto answer = Ask({look_.caption, prompt.text, prompt.Buttons(), pw::BoxIcon::Warning});
    if (!answer) return true;  // the window was ended meanwhile
    if (prompt.onOk == OnOk::EndWindow) {
      EndBy(Ending::AfterNotice);
    } else if (*answer == pw::BoxAnswer::Cancel) {
      session_.RequestStop();
      EndBy(Ending::Cancelled);
    } else if (prompt.onOk == OnOk::StartThreeAgain) {
      session_.RestartThreeCaptures();
      RedrawSlot(-1);
      session_.ResumeCapture();
    } else {
      session_.ResumeCapture();
    }
    return true;
  }
  return false;
}

void CaptureWindow::Running::EndBy(Ending how) {
  session_.Log(LogLevel::Debug, std::string(kEndingPrefix) + "Before StopScanner...");
  session_.End(how);
  session_.Log(LogLevel::Debug, std::string(kEndingPrefix) + "Start of EndDialog");
  loop_.Quit(0);
  session_.Log(LogLevel::Debug, std::string(kEndingPrefix) + "After End Dialog...");
  session_.ResumeCapture();
}

// ---- the window's face to the session ----

CaptureWindow::CaptureWindow(WindowSession& session, std::unique_ptr<pw::Backend> backend,
                             std::filesystem::path systemFolder)
    : session_(session), backend_(std::move(backend)), systemFolder_(std::move(systemFolder)) {}

CaptureWindow::~CaptureWindow() = default;

int CaptureWindow::RunModal(const std::function<void()>& shown) {
  // The lock file tells every process of the user that a capture window is open; a second window is refused.
  const auto marker = pw::CaptureWindowLock::TryAcquire();
  std::optional<Running> running;
  if (backend_ && marker) running.emplace(session_, *backend_, systemFolder_);
  if (!running || !running->Opened()) {
    session_.Log(LogLevel::Info, "$QVCore$ Unable to create the GUI...");
    pw::ShowMessageBox({session_.Look().caption, "Device is busy, please try again", pw::BoxButtons::Ok,
                        pw::BoxIcon::None});
    return -1;
  }
  {
    std::lock_guard guard(runningLock_);
    running_ = &*running;
  }
  running->Show();
  if (shown) shown();
  if (!endRequested_) running->Run();
  {
    std::lock_guard guard(runningLock_);
    running_ = nullptr;
  }
  return 0;
}

void CaptureWindow::PostToRunning(std::function<void(Running&)> task) {
  std::lock_guard guard(runningLock_);
  if (!running_) return;
  Running* running = running_;
  running->Post([running, task = std::move(task)] { task(*running); });
}

void CaptureWindow::Redraw(int slot) {
  PostToRunning([slot](Running& running) { running.RedrawSlot(slot); });
}

void CaptureWindow::RequestEnd() {
  endRequested_ = true;
  PostToRunning([](Running& running) { running.EndNow(); });
}

}  // namespace sarn::core::window
