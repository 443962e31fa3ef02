#pragma once
// The window's place on the bus between running copies: opened at start-up, watched
// by the event loop, handing messages to the window between commands. Without a
// usable private folder the window simply runs alone.
#include <QObject>
#include <memory>

#include "core/busy.h"
#include "shell/bus_inbox.h"

class QSocketNotifier;

namespace quill::app {

class BusLink : public QObject {
  Q_OBJECT

 public:
  BusLink(const BusyCounter& busy, QObject* parent);
  ~BusLink() override;

  // Null when this copy could not join the bus.
  InstanceBus* bus() const { return bus_.get(); }
  BusInbox* inbox() const { return inbox_.get(); }
  // At every tick: hands over what waited for a command to end.
  void Tick();

 private:
  void Arrived();

  std::unique_ptr<InstanceBus> bus_;
  std::unique_ptr<BusInbox> inbox_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quill::app
