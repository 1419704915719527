/*
 * Runs a Wayland display on a thread of its own and exposes wlroots gamma control for outputs
 * added by the tests. Each public method hands a closure to Run, which queues it under the mutex,
 * wakes the event loop through an eventfd and blocks until it ran, so outputs, controls and
 * globals are touched only on the compositor's thread. A granted control carries a ControlData
 * that leads its requests back to the server and its output; a refused or withdrawn control has
 * null user data and ignores what it is sent. Output and layer records share one mutex and one
 * condition variable, so every change wakes both WaitFor and WaitForLayers.
 */
#include "wayland/compositor/test_compositor.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>

#include "wlr-gamma-control-unstable-v1-server-protocol.h"

namespace tavimora::testing_support {
namespace {

// The mode every output reports when bound; all outputs are the same size.
constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;

// One per AddOutput, owned by Server::outputs; `bound` lets RemoveOutput detach clients' wl_output
// objects and lets the layer shell find a client's object for the first output.
struct Output {
  Output(int given_number, std::uint32_t size) : number(given_number), gamma_size(size) {}

  int number;
  std::uint32_t gamma_size;
  wl_global* global = nullptr;
  std::vector<wl_resource*> bound;
  wl_resource* control = nullptr;  // the one control that holds the curves
  bool held_elsewhere = false;     // another client holds the curves: every control fails
};

}  // namespace

struct TestCompositor::Server {
  wl_display* display = wl_display_create();
  wl_event_loop* loop = wl_display_get_event_loop(display);
  // Non-blocking, so RunTasks' read of the counter never stalls the loop; several writes add up
  // into one wakeup, which is enough because RunTasks drains the whole queue.
  int tasks_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  wl_event_source* tasks_source = nullptr;  // removed before the display goes, which frees none
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;  // under `mutex`
  Records records;                          // under `mutex`
  std::vector<LayerSurfaceRecord> layers;   // under `mutex`
  std::unique_ptr<LayerShellServer> layer_shell;
  // Set by a task on the compositor's thread, so the dispatch that ran it returns and the loop
  // checks the flag with no further wakeup.
  std::atomic<bool> stop = false;
  std::FILE* log = nullptr;
  // The compositor thread's own.
  std::vector<std::unique_ptr<Output>> outputs;
  // Numbers start at 1 and are never reused, so a removed output's record and name stay
  // unambiguous.
  int next_output = 1;

  // `records[output]` creates the record on first use; the lock is released before notifying so
  // woken waiters need not block on it again.
  template <typename Change>
  void Record(int output, Change change) {
    {
      const std::lock_guard lock(mutex);
      change(records[output]);
    }
    changed.notify_all();
  }
  // Flushes every line so a process reading the log pipe sees each event as it happens.
  void Log(const std::string& line) {
    if (log == nullptr) return;
    std::fputs((line + "\n").c_str(), log);
    std::fflush(log);
  }

  Output* Find(int number) {
    const auto found = std::find_if(outputs.begin(), outputs.end(), [number](const auto& output) {
      return output->number == number;
    });
    return found != outputs.end() ? found->get() : nullptr;
  }

  // Clearing the user data makes ControlEnded and SetGamma treat the resource as inert; callers
  // delete the ControlData first, or it would leak.
  void EndControl(Output& output) {
    if (output.control == nullptr) return;
    wl_resource_set_user_data(output.control, nullptr);
    output.control = nullptr;
  }
};

namespace {

using Server = TestCompositor::Server;

struct ControlData {
  Server* server;
  Output* output;
};

// Destroy handler of every control, run when its client destroys it or disconnects; only a control
// still holding data counts as ended, so refused, failed and orphaned controls are not counted.
void ControlEnded(wl_resource* control) {
  auto* data = static_cast<ControlData*>(wl_resource_get_user_data(control));
  if (data == nullptr) return;
  const int number = data->output->number;
  data->output->control = nullptr;
  data->server->Record(number, [](TestCompositor::OutputRecord& r) { ++r.controls_ended; });
  data->server->Log("ended " + std::to_string(number));
  delete data;
}

// Reads the whole table from the file's offset, as the older wlroots compositors do.
bool ReadTable(int fd, std::vector<std::uint16_t>& table) {
  auto* bytes = reinterpret_cast<char*>(table.data());
  std::size_t left = table.size() * sizeof(std::uint16_t);
  // Loops over short reads; an end of file before the table is full (got 0) or an error fails the
  // whole table.
  while (left > 0) {
    const ssize_t got = read(fd, bytes, left);
    if (got <= 0) return false;
    bytes += got;
    left -= static_cast<std::size_t>(got);
  }
  return true;
}

// For a size of 256 the table has 768 entries and the file must be exactly 1536 bytes; the log
// then shows entries 255, 511 and 767, the last of each curve. A granted control never has size 0,
// so `size - 1` cannot wrap.
void SetGamma(wl_client*, wl_resource* control, std::int32_t fd) {
  auto* data = static_cast<ControlData*>(wl_resource_get_user_data(control));
  if (data == nullptr) {  // a control that failed is inert
    close(fd);
    return;
  }
  const std::uint32_t size = data->output->gamma_size;
  std::vector<std::uint16_t> table(3 * static_cast<std::size_t>(size));
  struct stat file {};
  const bool whole = fstat(fd, &file) == 0 &&
                     file.st_size == static_cast<off_t>(table.size() * sizeof(std::uint16_t)) &&
                     ReadTable(fd, table);
  close(fd);
  // Posting an error on the control ends the client's connection, as a wlroots compositor does.
  if (!whole) {
    wl_resource_post_error(control, ZWLR_GAMMA_CONTROL_V1_ERROR_INVALID_GAMMA,
                           "the table is not three curves of %u entries", size);
    return;
  }
  const int number = data->output->number;
  data->server->Log("table " + std::to_string(number) + " red=" + std::to_string(table[size - 1]) +
                    " green=" + std::to_string(table[2 * size - 1]) +
                    " blue=" + std::to_string(table[3 * size - 1]));
  // The lambda runs within Record, under the lock, so moving the local table into the records is
  // done before it goes out of scope.
  data->server->Record(
      number, [&table](TestCompositor::OutputRecord& r) { r.tables.push_back(std::move(table)); });
}

// Serves the destroy and release requests of controls, managers and outputs alike.
void DestroyResource(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

const struct zwlr_gamma_control_v1_interface kControlRequests { SetGamma, DestroyResource };

// The new id is created in every case so the client's object exists; it is refused when its output
// was removed (null user data), has no curves, already has a control or is held elsewhere.
void GetGammaControl(wl_client* client, wl_resource* manager, std::uint32_t id,
                     wl_resource* output_resource) {
  auto* server = static_cast<Server*>(wl_resource_get_user_data(manager));
  wl_resource* control = wl_resource_create(client, &zwlr_gamma_control_v1_interface,
                                            wl_resource_get_version(manager), id);
  auto* output = static_cast<Output*>(wl_resource_get_user_data(output_resource));
  if (output == nullptr || output->gamma_size == 0 || output->control != nullptr ||
      output->held_elsewhere) {
    wl_resource_set_implementation(control, &kControlRequests, nullptr, ControlEnded);
    zwlr_gamma_control_v1_send_failed(control);
    if (output != nullptr) server->Log("refused " + std::to_string(output->number));
    return;
  }
  wl_resource_set_implementation(control, &kControlRequests, new ControlData{server, output},
                                 ControlEnded);
  output->control = control;
  server->Record(output->number, [](TestCompositor::OutputRecord& r) { ++r.controls_given; });
  server->Log("control " + std::to_string(output->number) + " size " +
              std::to_string(output->gamma_size));
  zwlr_gamma_control_v1_send_gamma_size(control, output->gamma_size);
}

const struct zwlr_gamma_control_manager_v1_interface kManagerRequests {
  GetGammaControl, DestroyResource
};

// Capped at version 1, the only one the global offers; the manager's data is the Server.
void BindManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  wl_resource* manager = wl_resource_create(client, &zwlr_gamma_control_manager_v1_interface,
                                            std::min(version, 1u), id);
  wl_resource_set_implementation(manager, &kManagerRequests, data, nullptr);
}

// Null once RemoveOutput detached the resource, so a freed Output is never reached.
void OutputResourceEnded(wl_resource* resource) {
  auto* output = static_cast<Output*>(wl_resource_get_user_data(resource));
  if (output == nullptr) return;
  std::erase(output->bound, resource);
}

const struct wl_output_interface kOutputRequests { DestroyResource };

// Each output is named "WL-" and its number, as a client of version 4 is told.
void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  auto* output = static_cast<Output*>(data);
  wl_resource* resource =
      wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(resource, &kOutputRequests, output, OutputResourceEnded);
  output->bound.push_back(resource);
  // A physical size of 530 x 300 millimetres.
  wl_output_send_geometry(resource, 0, 0, 530, 300, WL_OUTPUT_SUBPIXEL_UNKNOWN, "tests", "output",
                          WL_OUTPUT_TRANSFORM_NORMAL);
  wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, kOutputWidth,
                      kOutputHeight, 60000);
  // Names arrive from version 4 and done from version 2; older clients get neither.
  if (version >= WL_OUTPUT_NAME_SINCE_VERSION) {
    wl_output_send_name(resource, ("WL-" + std::to_string(output->number)).c_str());
  }
  if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(resource);
}

// Reading resets the eventfd so it stops being readable. Each task runs outside the lock, because
// tasks take the mutex themselves through Record; tasks queued meanwhile run in the same pass.
int RunTasks(int fd, std::uint32_t, void* data) {
  auto* server = static_cast<Server*>(data);
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
  for (;;) {
    std::function<void()> task;
    {
      const std::lock_guard lock(server->mutex);
      if (server->tasks.empty()) break;
      task = std::move(server->tasks.front());
      server->tasks.pop_front();
    }
    task();
  }
  return 0;
}

}  // namespace

// The gamma global and task source are set up before the thread starts, so the display is never
// shared during setup.
TestCompositor::TestCompositor(bool offer_gamma, std::FILE* log)
    : server_(std::make_unique<Server>()) {
  Server& s = *server_;
  s.log = log;
  if (offer_gamma) {
    wl_global_create(s.display, &zwlr_gamma_control_manager_v1_interface, 1, &s, BindManager);
  }
  s.tasks_source = wl_event_loop_add_fd(s.loop, s.tasks_fd, WL_EVENT_READABLE, RunTasks, &s);
  thread_ = std::thread([&s] {
    while (!s.stop) {
      // Flushing before each blocking dispatch sends the events the last tasks queued.
      wl_display_flush_clients(s.display);
      wl_event_loop_dispatch(s.loop, -1);
    }
  });
}

// Clients are destroyed after the thread ends but while outputs and ControlData live, so
// ControlEnded runs safely; the layer shell goes before the display it was given.
TestCompositor::~TestCompositor() {
  Run([this] { server_->stop = true; });
  thread_.join();
  wl_display_destroy_clients(server_->display);
  server_->layer_shell.reset();
  if (server_->tasks_source != nullptr) wl_event_source_remove(server_->tasks_source);
  wl_display_destroy(server_->display);
  close(server_->tasks_fd);
}

// The task holds `call` and `ran` by reference, valid only because Run waits for it; a call from
// the compositor's own thread would wait forever.
void TestCompositor::Run(std::function<void()> call) {
  std::promise<void> ran;
  {
    const std::lock_guard lock(server_->mutex);
    server_->tasks.push_back([&call, &ran] {
      call();
      ran.set_value();
    });
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(server_->tasks_fd, &one, sizeof one);
  ran.get_future().wait();
}

int TestCompositor::ConnectClient() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  // The server end goes to libwayland on the compositor's thread; the caller owns the returned
  // client end, and -1 means no socket pair was made.
  Run([this, server_end = ends[0]] { wl_client_create(server_->display, server_end); });
  return ends[1];
}

bool TestCompositor::ListenAt(const std::string& name) {
  bool listening = false;
  Run([&] { listening = wl_display_add_socket(server_->display, name.c_str()) == 0; });
  return listening;
}

int TestCompositor::AddOutput(std::uint32_t gamma_size) {
  int number = 0;
  Run([&] {
    Server& s = *server_;
    auto output = std::make_unique<Output>(s.next_output++, gamma_size);
    output->global = wl_global_create(s.display, &wl_output_interface, 4, output.get(), BindOutput);
    number = output->number;
    // The record exists from now on, so a test can wait on an output before any client binds it.
    s.Record(number, [gamma_size](OutputRecord& r) { r.gamma_size = gamma_size; });
    s.outputs.push_back(std::move(output));
  });
  return number;
}

void TestCompositor::RemoveOutput(int number) {
  Run([&] {
    Server& s = *server_;
    Output* output = s.Find(number);
    if (output == nullptr) return;
    // No new client can bind; bound objects are detached so their later requests and ends leave
    // the freed Output alone, and a control asked for through them is refused.
    wl_global_destroy(output->global);
    for (wl_resource* resource : output->bound) wl_resource_set_user_data(resource, nullptr);
    if (output->control != nullptr) {
      // The control stays, inert, until its client ends it; the output's record ends here.
      delete static_cast<ControlData*>(wl_resource_get_user_data(output->control));
      s.EndControl(*output);
    }
    std::erase_if(s.outputs, [number](const auto& o) { return o->number == number; });
    // The record is kept and marked gone rather than erased, so tests can still read its tables.
    s.Record(number, [](OutputRecord& r) { r.gone = true; });
  });
}

// Unlike HoldElsewhere it leaves later requests free to get a new control; the failed control is
// not counted as ended.
void TestCompositor::FailControl(int number) {
  Run([&] {
    Server& s = *server_;
    Output* output = s.Find(number);
    if (output == nullptr || output->control == nullptr) return;
    zwlr_gamma_control_v1_send_failed(output->control);
    delete static_cast<ControlData*>(wl_resource_get_user_data(output->control));
    s.EndControl(*output);
  });
}

// Letting go gives no control back; the client must ask again.
void TestCompositor::HoldElsewhere(int number, bool held) {
  Run([&] {
    Server& s = *server_;
    Output* output = s.Find(number);
    if (output == nullptr) return;
    output->held_elsewhere = held;
    s.Log(std::string(held ? "held " : "let go ") + std::to_string(number));
    if (!held || output->control == nullptr) return;
    zwlr_gamma_control_v1_send_failed(output->control);
    delete static_cast<ControlData*>(wl_resource_get_user_data(output->control));
    s.EndControl(*output);
  });
}

// Returns a copy taken under the lock, independent of later changes.
TestCompositor::Records TestCompositor::Snapshot() {
  const std::lock_guard lock(server_->mutex);
  return server_->records;
}

// `done` is checked under the lock at once and after each change, for at most ten seconds.
bool TestCompositor::WaitFor(const std::function<bool(const Records&)>& done) {
  std::unique_lock lock(server_->mutex);
  return server_->changed.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return done(server_->records); });
}

void TestCompositor::OfferLayerShell(bool toplevels) {
  Run([this, toplevels] {
    Server& s = *server_;
    s.layer_shell = std::make_unique<LayerShellServer>(
        s.display,
        [&s](const std::function<void(std::vector<LayerSurfaceRecord>&)>& change) {
          {
            const std::lock_guard lock(s.mutex);
            change(s.layers);
          }
          s.changed.notify_all();
        },
        [&s](wl_client* client) -> wl_resource* {
          // Only the first output added is looked at; null when there is none or the client has
          // not bound it.
          if (s.outputs.empty()) return nullptr;
          for (wl_resource* bound : s.outputs.front()->bound) {
            if (wl_resource_get_client(bound) == client) return bound;
          }
          return nullptr;
        },
        toplevels);
  });
}

std::vector<LayerSurfaceRecord> TestCompositor::Layers() {
  const std::lock_guard lock(server_->mutex);
  return server_->layers;
}

bool TestCompositor::WaitForLayers(
    const std::function<bool(const std::vector<LayerSurfaceRecord>&)>& done) {
  std::unique_lock lock(server_->mutex);
  return server_->changed.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return done(server_->layers); });
}

// False when no layer shell was offered, as well as when `act` returns false.
bool TestCompositor::WithLayerShell(const std::function<bool(LayerShellServer&)>& act) {
  bool acted = false;
  Run([&] {
    if (server_->layer_shell) acted = act(*server_->layer_shell);
  });
  return acted;
}

}  // namespace tavimora::testing_support
