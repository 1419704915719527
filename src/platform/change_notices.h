#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavimora {

// A subscription to the notices of one kind of change; the notices stop when it is destroyed.
class ChangeNotices {
 public:
  virtual ~ChangeNotices() = default;
};

// The subscribers of one kind of change, for the platforms that send the notices. Each
// subscriber is called once per Notify; one that goes away during a Notify is not called any
// more. The list must outlive its subscriptions.
class NoticeList {
 public:
  // `on_listened` learns when the first subscriber comes (true) and the last goes (false), so
  // that the source of the notices runs only while somebody listens.
  explicit NoticeList(std::function<void(bool)> on_listened = {})
      : on_listened_(std::move(on_listened)) {}
  NoticeList(const NoticeList&) = delete;
  NoticeList& operator=(const NoticeList&) = delete;

  std::unique_ptr<ChangeNotices> Add(std::function<void()> on_change) {
    auto entry = std::make_shared<Entry>(Entry{std::move(on_change)});
    entries_.push_back(entry);
    if (entries_.size() == 1 && on_listened_) on_listened_(true);
    return std::make_unique<Subscription>(*this, entry);
  }

  void Notify() {
    const auto entries = entries_;  // a callback may subscribe or unsubscribe
    for (const auto& entry : entries) {
      if (entry->alive) entry->on_change();
    }
  }

  bool Listened() const { return !entries_.empty(); }

 private:
  struct Entry {
    std::function<void()> on_change;
    bool alive = true;
  };

  class Subscription : public ChangeNotices {
   public:
    Subscription(NoticeList& list, std::shared_ptr<Entry> entry)
        : list_(list), entry_(std::move(entry)) {}
    ~Subscription() override { list_.Remove(entry_); }

   private:
    NoticeList& list_;
    std::shared_ptr<Entry> entry_;
  };

  void Remove(const std::shared_ptr<Entry>& entry) {
    entry->alive = false;
    std::erase(entries_, entry);
    if (entries_.empty() && on_listened_) on_listened_(false);
  }

  std::function<void(bool)> on_listened_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

// Two subscriptions held as one.
class BothNotices : public ChangeNotices {
 public:
  BothNotices(std::unique_ptr<ChangeNotices> first, std::unique_ptr<ChangeNotices> second)
      : first_(std::move(first)), second_(std::move(second)) {}

 private:
  std::unique_ptr<ChangeNotices> first_, second_;
};

}  // namespace tavimora
