/*
 * Runs a small Wayland compositor inside the test process. It offers shared-memory buffers, a
 * compositor, a seat with only a pointer, the wlr layer shell (at most version 3) and, optionally,
 * the foreign toplevel manager (at most version 2). Each wl_surface keeps its layer properties,
 * buffer and input region pending until commit. Commit copies them into that layer surface's
 * LayerSurfaceRecord through the Record callback, and the first commit sends a configure.
 * Toplevels and pointer events are driven from the test through LayerShellServer, which reaches
 * surfaces by their layer index. One State, owned by the server object, is the user data of every
 * global and most resources.
 */
#include "wayland/compositor/layer_shell_server.h"

#include <wayland-server.h>

#include <algorithm>
#include <memory>

#include "wlr-foreign-toplevel-management-unstable-v1-server-protocol.h"
#include "wlr-layer-shell-unstable-v1-server-protocol.h"

namespace tavimora::testing_support {

namespace {

// Holds the rectangles a region adds; the surface copies them when the region is set as its input
// region.
struct Region {
  std::vector<SurfaceRect> rects;
};

// Layer properties as requested since the layer surface was created; they reach the record only on
// commit.
struct LayerState {
  std::uint32_t anchor = 0;
  std::int32_t exclusive_zone = 0;
  std::int32_t margins[4] = {0, 0, 0, 0};  // top, right, bottom, left
  std::uint32_t keyboard_interactivity = 0;
  std::uint32_t width = 0, height = 0;
  // Serial of the last acknowledged configure. Serials start at 1, so 0 means not yet
  // acknowledged.
  std::uint32_t acked = 0;
};

// Compositor-side state of one wl_surface, allocated in CreateSurface and deleted in SurfaceEnded
// when its resource goes.
struct Surface {
  LayerShellServer::State* server = nullptr;
  wl_resource* resource = nullptr;
  // Can be null while buffer_attached is true: attaching no buffer clears the recorded buffer at
  // the next commit.
  wl_resource* pending_buffer = nullptr;
  bool buffer_attached = false;
  // Set by set_input_region and cleared at each commit, so the record's input changes only on
  // commits that follow such a request.
  bool input_set = false;
  bool whole_input = true;
  std::vector<SurfaceRect> input;
  wl_resource* layer = nullptr;  // its layer surface, if it has one
  // Position of this surface in State::layer_surfaces and in the record list; -1 while the surface
  // has no layer surface.
  int layer_index = -1;
  LayerState pending;
  // Only the first commit after a layer surface is created sends a configure; the flag resets when
  // the layer surface is destroyed.
  bool configure_sent = false;
  std::uint32_t serial = 0;
};

// Shared handler for every destroy request; the resource's destructor callback does the cleanup.
void Destroy(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

}  // namespace

// Shared by all handlers through resource user data. It is built and deleted by LayerShellServer.
struct LayerShellServer::State {
  wl_display* display;
  // Hands the record list to a change function. Each layer surface appends one record, at the same
  // index as its slot in layer_surfaces.
  Record record;
  // Gives the wl_output resource a client has bound, or null; it is used to tell a client which
  // output a toplevel is on.
  std::function<wl_resource*(wl_client*)> output_of;
  std::vector<wl_resource*> toplevel_managers;
  struct Toplevel {
    bool activated = false, fullscreen = false, closed = false;
    // One handle per manager that has been told of this toplevel; HandleEnded removes handles as
    // they go.
    std::vector<wl_resource*> handles;  // one for each manager
  };
  std::vector<Toplevel> toplevels;
  std::vector<wl_resource*> pointers;
  // Slots are never removed, so an index stays valid for the test after its layer surface is
  // destroyed.
  std::vector<Surface*> layer_surfaces;  // by index; null once destroyed
  // The surface the pointer last entered, used by motion, button and leave; null after leave or
  // when that surface ends.
  Surface* pointer_surface = nullptr;
  // One counter feeds configure, enter, button and leave serials, so serials never repeat across
  // event kinds.
  std::uint32_t next_serial = 1;

  // Returns the first pointer the client bound, or null if it has none.
  wl_resource* PointerOf(wl_client* client) const {
    for (wl_resource* pointer : pointers) {
      if (wl_resource_get_client(pointer) == client) return pointer;
    }
    return nullptr;
  }
  // Indices outside the record list, such as -1, change nothing.
  void Update(int index, const std::function<void(LayerSurfaceRecord&)>& change) {
    record([&](std::vector<LayerSurfaceRecord>& records) {
      if (index >= 0 && static_cast<std::size_t>(index) < records.size()) change(records[index]);
    });
  }
};

namespace {

using State = LayerShellServer::State;

// --- Regions ---

void RegionAdd(wl_client*, wl_resource* resource, std::int32_t x, std::int32_t y,
               std::int32_t width, std::int32_t height) {
  // Offsets and sizes are stored as sent, including zero or negative sizes.
  static_cast<Region*>(wl_resource_get_user_data(resource))->rects.push_back({x, y, width, height});
}
void RegionSubtract(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t) {}  // the program only adds
// Member order follows the protocol's request order: destroy, add, subtract.
const struct wl_region_interface kRegionRequests { Destroy, RegionAdd, RegionSubtract };
// The region's rectangles live only as long as its resource, so surfaces copy them rather than
// keeping the region.
void RegionEnded(wl_resource* resource) {
  delete static_cast<Region*>(wl_resource_get_user_data(resource));
}

// --- Surfaces ---

Surface* SurfaceOf(wl_resource* resource) {
  return static_cast<Surface*>(wl_resource_get_user_data(resource));
}

// Attach offsets are ignored; only which buffer is attached matters.
void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t, std::int32_t) {
  Surface& surface = *SurfaceOf(resource);
  surface.pending_buffer = buffer;
  surface.buffer_attached = true;
}
void Damage(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
// The callback fires at once with time 0 and is then destroyed, so a client waiting on frames
// never stalls.
void Frame(wl_client* client, wl_resource* resource, std::uint32_t id) {
  wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
  wl_callback_send_done(callback, 0);
  wl_resource_destroy(callback);
  (void)resource;
}
void SetOpaqueRegion(wl_client*, wl_resource*, wl_resource*) {}
// The region's rectangles are copied at request time, so later changes to that region are not
// seen. A null region means the whole surface takes input.
void SetInputRegion(wl_client*, wl_resource* resource, wl_resource* region) {
  Surface& surface = *SurfaceOf(resource);
  surface.input_set = true;
  surface.whole_input = region == nullptr;
  surface.input.clear();
  if (region) surface.input = static_cast<Region*>(wl_resource_get_user_data(region))->rects;
}

// Records only each pixel's alpha. A null or non-shm buffer clears the recorded size and alpha.
void ApplyBuffer(Surface& surface, LayerSurfaceRecord& record) {
  wl_shm_buffer* shm = surface.pending_buffer ? wl_shm_buffer_get(surface.pending_buffer) : nullptr;
  if (!shm) {
    record.buffer_width = record.buffer_height = 0;
    record.alpha.clear();
    return;
  }
  const int width = wl_shm_buffer_get_width(shm);
  const int height = wl_shm_buffer_get_height(shm);
  const int stride = wl_shm_buffer_get_stride(shm);
  record.buffer_width = width;
  record.buffer_height = height;
  // Example: in a 4×2 buffer with stride 16, pixel (1,1) takes byte 16 + 4 + 3 = 23 and lands at
  // alpha index 1·4 + 1 = 5.
  record.alpha.assign(static_cast<std::size_t>(width) * height, 0);
  // Reads go between begin_access and end_access, as libwayland requires for reading a client's
  // shm pool.
  wl_shm_buffer_begin_access(shm);
  const auto* bytes = static_cast<const std::uint8_t*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // ARGB8888 is a little-endian 32-bit word: alpha in the fourth byte.
      record.alpha[static_cast<std::size_t>(y) * width + x] = bytes[y * stride + x * 4 + 3];
    }
  }
  wl_shm_buffer_end_access(shm);
}

// Commits on a surface without a layer surface are ignored. Otherwise all pending layer properties
// are copied and the commit counter goes up.
void Commit(wl_client*, wl_resource* resource) {
  Surface& surface = *SurfaceOf(resource);
  State& server = *surface.server;
  if (surface.layer == nullptr) return;
  // Captured before Update because the attach state is reset right after it.
  const bool attached = surface.buffer_attached;
  server.Update(surface.layer_index, [&](LayerSurfaceRecord& r) {
    const LayerState& p = surface.pending;
    r.anchor = p.anchor;
    r.exclusive_zone = p.exclusive_zone;
    r.margin_top = p.margins[0];
    r.margin_right = p.margins[1];
    r.margin_bottom = p.margins[2];
    r.margin_left = p.margins[3];
    r.keyboard_interactivity = p.keyboard_interactivity;
    r.width = p.width;
    r.height = p.height;
    // The record counts as configured once any configure has been acknowledged, whatever the
    // serial.
    r.configured = p.acked != 0;
    ++r.commits;
    if (attached) ApplyBuffer(surface, r);
    if (surface.input_set) {
      r.whole_input = surface.whole_input;
      r.input = surface.input;
    }
  });
  // The buffer is released only after its alpha has been copied, and only when a non-null buffer
  // was attached.
  if (attached && surface.pending_buffer) wl_buffer_send_release(surface.pending_buffer);
  surface.buffer_attached = false;
  surface.pending_buffer = nullptr;
  surface.input_set = false;
  // The configure repeats the width and height the client asked for, with a fresh serial.
  if (!surface.configure_sent) {
    surface.configure_sent = true;
    surface.serial = server.next_serial++;
    zwlr_layer_surface_v1_send_configure(surface.layer, surface.serial, surface.pending.width,
                                         surface.pending.height);
  }
}

// Entries must follow wl_surface's request order at version 1.
const struct wl_surface_interface kSurfaceRequests {
  Destroy, Attach, Damage, Frame, SetOpaqueRegion, SetInputRegion, Commit
};

// Clearing the layer's user data makes its later requests and LayerSurfaceEnded do nothing,
// because the Surface they would reach is freed here.
void SurfaceEnded(wl_resource* resource) {
  Surface* surface = SurfaceOf(resource);
  if (surface->server->pointer_surface == surface) surface->server->pointer_surface = nullptr;
  if (surface->layer) wl_resource_set_user_data(surface->layer, nullptr);
  delete surface;
}

// The compositor resource's user data is the State, so each surface learns its server here.
void CreateSurface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
  auto* surface = new Surface;
  surface->server = static_cast<State*>(wl_resource_get_user_data(compositor));
  surface->resource = wl_resource_create(client, &wl_surface_interface, 1, id);
  wl_resource_set_implementation(surface->resource, &kSurfaceRequests, surface, SurfaceEnded);
}
// Each region owns a Region that RegionEnded deletes.
void CreateRegion(wl_client* client, wl_resource*, std::uint32_t id) {
  wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
  wl_resource_set_implementation(region, &kRegionRequests, new Region, RegionEnded);
}
const struct wl_compositor_interface kCompositorRequests { CreateSurface, CreateRegion };

// Binds at version 1 whatever the client asks; no destructor is needed because the user data is
// the shared State.
void BindCompositor(wl_client* client, void* data, std::uint32_t, std::uint32_t id) {
  wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, 1, id);
  wl_resource_set_implementation(resource, &kCompositorRequests, data, nullptr);
}

// --- Seat and pointer ---

void SetCursor(wl_client*, wl_resource*, std::uint32_t, wl_resource*, std::int32_t, std::int32_t) {}
const struct wl_pointer_interface kPointerRequests { SetCursor, Destroy };

// Drops the pointer from the list so PointerOf never returns a destroyed resource.
void PointerEnded(wl_resource* resource) {
  auto* server = static_cast<State*>(wl_resource_get_user_data(resource));
  std::erase(server->pointers, resource);
}

// Every pointer a client gets is listed, but PointerOf only ever uses the client's first one.
void GetPointer(wl_client* client, wl_resource* seat, std::uint32_t id) {
  auto* server = static_cast<State*>(wl_resource_get_user_data(seat));
  wl_resource* pointer = wl_resource_create(client, &wl_pointer_interface, 1, id);
  wl_resource_set_implementation(pointer, &kPointerRequests, server, PointerEnded);
  server->pointers.push_back(pointer);
}
// Stands in for both get_keyboard and get_touch; asking for either posts an implementation error
// to the client.
void GetNothing(wl_client* client, wl_resource*, std::uint32_t) {
  wl_client_post_implementation_error(client, "the tests' seat has only a pointer");
}
const struct wl_seat_interface kSeatRequests { GetPointer, GetNothing, GetNothing, Destroy };

void BindSeat(wl_client* client, void* data, std::uint32_t, std::uint32_t id) {
  wl_resource* seat = wl_resource_create(client, &wl_seat_interface, 1, id);
  wl_resource_set_implementation(seat, &kSeatRequests, data, nullptr);
  // Advertises a pointer only, matching what the seat can give.
  wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_POINTER);
}

// --- Layer shell ---

Surface* LayerOwner(wl_resource* layer) {
  return static_cast<Surface*>(wl_resource_get_user_data(layer));
}

// This and the setters below write only to pending state; the record sees their values at the next
// commit.
void SetSize(wl_client*, wl_resource* layer, std::uint32_t width, std::uint32_t height) {
  if (Surface* s = LayerOwner(layer)) {
    s->pending.width = width;
    s->pending.height = height;
  }
}
void SetAnchor(wl_client*, wl_resource* layer, std::uint32_t anchor) {
  if (Surface* s = LayerOwner(layer)) s->pending.anchor = anchor;
}
void SetExclusiveZone(wl_client*, wl_resource* layer, std::int32_t zone) {
  if (Surface* s = LayerOwner(layer)) s->pending.exclusive_zone = zone;
}
void SetMargin(wl_client*, wl_resource* layer, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t left) {
  if (Surface* s = LayerOwner(layer)) {
    s->pending.margins[0] = top;
    s->pending.margins[1] = right;
    s->pending.margins[2] = bottom;
    s->pending.margins[3] = left;
  }
}
void SetKeyboardInteractivity(wl_client*, wl_resource* layer, std::uint32_t interactivity) {
  if (Surface* s = LayerOwner(layer)) s->pending.keyboard_interactivity = interactivity;
}
// Popups are not supported; the request is accepted and ignored.
void GetPopup(wl_client*, wl_resource*, wl_resource*) {}
// Only the latest serial is kept, and it is not checked against the one sent.
void AckConfigure(wl_client*, wl_resource* layer, std::uint32_t serial) {
  if (Surface* s = LayerOwner(layer)) s->pending.acked = serial;
}
// The layer set at creation stays in the record; later changes are ignored.
void SetLayer(wl_client*, wl_resource*, std::uint32_t) {}
// Entries must follow the layer surface's request order through version 3.
const struct zwlr_layer_surface_v1_interface kLayerSurfaceRequests {
  SetSize, SetAnchor, SetExclusiveZone, SetMargin, SetKeyboardInteractivity, GetPopup, AckConfigure,
      Destroy, SetLayer
};

// The record stays, marked destroyed, for the test to inspect. The surface is reset so a later
// get_layer_surface on the same wl_surface gets a new index and a new first configure.
void LayerSurfaceEnded(wl_resource* layer) {
  Surface* surface = LayerOwner(layer);
  if (surface == nullptr) return;
  State& server = *surface->server;
  server.Update(surface->layer_index, [](LayerSurfaceRecord& r) { r.destroyed = true; });
  server.layer_surfaces[surface->layer_index] = nullptr;
  surface->layer = nullptr;
  surface->layer_index = -1;
  surface->pending = {};
  surface->configure_sent = false;
}

// The layer surface takes the shell's version; the requested output is ignored.
void GetLayerSurface(wl_client* client, wl_resource* shell, std::uint32_t id,
                     wl_resource* surface_resource, wl_resource*, std::uint32_t layer,
                     const char* scope) {
  auto& server = *static_cast<State*>(wl_resource_get_user_data(shell));
  Surface* surface = SurfaceOf(surface_resource);
  wl_resource* resource = wl_resource_create(client, &zwlr_layer_surface_v1_interface,
                                             wl_resource_get_version(shell), id);
  wl_resource_set_implementation(resource, &kLayerSurfaceRequests, surface, LayerSurfaceEnded);
  surface->layer = resource;
  // The new index is the list size before the push, so it matches the record appended just below.
  surface->layer_index = static_cast<int>(server.layer_surfaces.size());
  server.layer_surfaces.push_back(surface);
  server.record([&](std::vector<LayerSurfaceRecord>& records) {
    LayerSurfaceRecord record;
    record.layer = layer;
    record.scope = scope;
    records.push_back(std::move(record));
  });
}
const struct zwlr_layer_shell_v1_interface kLayerShellRequests { GetLayerSurface, Destroy };

// Versions above 3 are lowered to 3, the highest this server implements.
void BindLayerShell(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  wl_resource* shell =
      wl_resource_create(client, &zwlr_layer_shell_v1_interface, std::min(version, 3u), id);
  wl_resource_set_implementation(shell, &kLayerShellRequests, data, nullptr);
}

// --- Foreign toplevels ---

void SendState(wl_resource* handle, const State::Toplevel& toplevel) {
  wl_array states;
  wl_array_init(&states);
  if (toplevel.activated) {
    *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) =
        ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
  }
  if (toplevel.fullscreen) {
    *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) =
        ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN;
  }
  zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
  wl_array_release(&states);
  zwlr_foreign_toplevel_handle_v1_send_done(handle);
}

void HandleRequestIgnored(wl_client*, wl_resource*) {}
void HandleActivate(wl_client*, wl_resource*, wl_resource*) {}
void HandleSetRectangle(wl_client*, wl_resource*, wl_resource*, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) {}
void HandleSetFullscreen(wl_client*, wl_resource*, wl_resource*) {}
// Requests from the client are accepted and have no effect; only the test changes toplevels.
const struct zwlr_foreign_toplevel_handle_v1_interface kHandleRequests {
  HandleRequestIgnored, HandleRequestIgnored, HandleRequestIgnored, HandleRequestIgnored,
      HandleActivate, HandleRequestIgnored, HandleSetRectangle, Destroy, HandleSetFullscreen,
      HandleRequestIgnored
};

// A handle is removed from whichever toplevel holds it, so state and close events are never sent
// to it.
void HandleEnded(wl_resource* handle) {
  auto* server = static_cast<State*>(wl_resource_get_user_data(handle));
  for (auto& toplevel : server->toplevels) std::erase(toplevel.handles, handle);
}

// Creates a server-side handle (id 0) for the manager's client. It announces the toplevel, then
// output_enter when the client has an output, then the state with done.
void Announce(State& server, wl_resource* manager, State::Toplevel& toplevel) {
  wl_client* client = wl_resource_get_client(manager);
  wl_resource* handle = wl_resource_create(client, &zwlr_foreign_toplevel_handle_v1_interface,
                                           wl_resource_get_version(manager), 0);
  wl_resource_set_implementation(handle, &kHandleRequests, &server, HandleEnded);
  zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
  if (wl_resource* output = server.output_of(client)) {
    zwlr_foreign_toplevel_handle_v1_send_output_enter(handle, output);
  }
  SendState(handle, toplevel);
  toplevel.handles.push_back(handle);
}

// Sends finished before destroying the manager resource, as the protocol's stop request expects.
void StopManager(wl_client*, wl_resource* manager) {
  zwlr_foreign_toplevel_manager_v1_send_finished(manager);
  wl_resource_destroy(manager);
}
const struct zwlr_foreign_toplevel_manager_v1_interface kToplevelManagerRequests { StopManager };

void ToplevelManagerEnded(wl_resource* manager) {
  auto* server = static_cast<State*>(wl_resource_get_user_data(manager));
  std::erase(server->toplevel_managers, manager);
}

// Versions above 2 are lowered to 2. A newly bound manager is told of every toplevel that is not
// closed.
void BindToplevelManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  auto& server = *static_cast<State*>(data);
  wl_resource* manager = wl_resource_create(client, &zwlr_foreign_toplevel_manager_v1_interface,
                                            std::min(version, 2u), id);
  wl_resource_set_implementation(manager, &kToplevelManagerRequests, &server, ToplevelManagerEnded);
  server.toplevel_managers.push_back(manager);
  for (auto& toplevel : server.toplevels) {
    if (!toplevel.closed) Announce(server, manager, toplevel);
  }
}

}  // namespace

// The State is built in member order: the rest start empty, with no pointer surface and the first
// serial at 1. The toplevel manager global exists only when offer_toplevels is true.
LayerShellServer::LayerShellServer(wl_display* display, Record record,
                                   std::function<wl_resource*(wl_client*)> output_of,
                                   bool offer_toplevels)
    : state_(
          new State{display, std::move(record), std::move(output_of), {}, {}, {}, {}, nullptr, 1}) {
  wl_display_init_shm(display);
  wl_global_create(display, &wl_compositor_interface, 1, state_, BindCompositor);
  wl_global_create(display, &wl_seat_interface, 1, state_, BindSeat);
  wl_global_create(display, &zwlr_layer_shell_v1_interface, 3, state_, BindLayerShell);
  if (offer_toplevels) {
    wl_global_create(display, &zwlr_foreign_toplevel_manager_v1_interface, 2, state_,
                     BindToplevelManager);
  }
}

// Returns the new toplevel's index for SetToplevel and CloseToplevel, and announces it to each
// manager already bound.
int LayerShellServer::AddToplevel(bool activated, bool fullscreen) {
  state_->toplevels.push_back({activated, fullscreen, false, {}});
  for (wl_resource* manager : state_->toplevel_managers) {
    Announce(*state_, manager, state_->toplevels.back());
  }
  return static_cast<int>(state_->toplevels.size()) - 1;
}

// at() throws on an index that was never returned by AddToplevel. Every existing handle receives
// the new state.
void LayerShellServer::SetToplevel(int index, bool activated, bool fullscreen) {
  State::Toplevel& toplevel = state_->toplevels.at(static_cast<std::size_t>(index));
  toplevel.activated = activated;
  toplevel.fullscreen = fullscreen;
  for (wl_resource* handle : toplevel.handles) SendState(handle, toplevel);
}

// Closed toplevels stay in the list, so indices stay valid; managers bound later are not told of
// them.
void LayerShellServer::CloseToplevel(int index) {
  State::Toplevel& toplevel = state_->toplevels.at(static_cast<std::size_t>(index));
  toplevel.closed = true;
  for (wl_resource* handle : toplevel.handles) zwlr_foreign_toplevel_handle_v1_send_closed(handle);
}

LayerShellServer::~LayerShellServer() {
  delete state_;
}

// Returns false when the index is out of range, the layer surface has been destroyed, or its
// client has no pointer; otherwise it sends enter and remembers the surface.
bool LayerShellServer::PointerEnter(int index, double x, double y) {
  if (index < 0 || static_cast<std::size_t>(index) >= state_->layer_surfaces.size()) return false;
  Surface* surface = state_->layer_surfaces[index];
  if (surface == nullptr) return false;
  wl_resource* pointer = state_->PointerOf(wl_resource_get_client(surface->resource));
  if (pointer == nullptr) return false;
  state_->pointer_surface = surface;
  wl_pointer_send_enter(pointer, state_->next_serial++, surface->resource, wl_fixed_from_double(x),
                        wl_fixed_from_double(y));
  return true;
}

// Motion goes to the surface last entered, with time 0; it returns false when no surface is
// entered or its client's pointer is gone.
bool LayerShellServer::PointerMotion(double x, double y) {
  Surface* surface = state_->pointer_surface;
  wl_resource* pointer =
      surface ? state_->PointerOf(wl_resource_get_client(surface->resource)) : nullptr;
  if (pointer == nullptr) return false;
  wl_pointer_send_motion(pointer, 0, wl_fixed_from_double(x), wl_fixed_from_double(y));
  return true;
}

// The button event uses a fresh serial and time 0.
bool LayerShellServer::PointerButton(std::uint32_t code, bool pressed) {
  Surface* surface = state_->pointer_surface;
  wl_resource* pointer =
      surface ? state_->PointerOf(wl_resource_get_client(surface->resource)) : nullptr;
  if (pointer == nullptr) return false;
  wl_pointer_send_button(
      pointer, state_->next_serial++, 0, code,
      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  return true;
}

// Leave forgets the entered surface, so motion and button return false until the next enter.
bool LayerShellServer::PointerLeave() {
  Surface* surface = state_->pointer_surface;
  wl_resource* pointer =
      surface ? state_->PointerOf(wl_resource_get_client(surface->resource)) : nullptr;
  if (pointer == nullptr) return false;
  wl_pointer_send_leave(pointer, state_->next_serial++, surface->resource);
  state_->pointer_surface = nullptr;
  return true;
}

}  // namespace tavimora::testing_support
