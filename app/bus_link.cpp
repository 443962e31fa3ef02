#include "app/bus_link.h"

#include <QSocketNotifier>

#include "net/unix_instance_bus.h"

namespace quill::app {

BusLink::BusLink(const BusyCounter& busy, QObject* parent) : QObject(parent) {
  BusOpenError error = BusOpenError::kNone;
  bus_ = UnixInstanceBus::Open(DefaultInstanceBusFolder(), UnixInstanceBusOptions{}, &error);
  if (!bus_ || bus_->WatchFd() < 0) {
    bus_.reset();
    return;
  }
  inbox_ = std::make_unique<BusInbox>(*bus_, busy);
  notifier_ = new QSocketNotifier(bus_->WatchFd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
}

BusLink::~BusLink() {
  // The notifier watches the bus's descriptor: it goes before the bus closes it.
  delete notifier_;
  notifier_ = nullptr;
}

void BusLink::Arrived() {
  // While a command runs the messages stay on the bus; not watching meanwhile keeps
  // the readable descriptor from waking the loop again and again.
  if (!inbox_->Deliver()) notifier_->setEnabled(false);
}

void BusLink::Tick() {
  if (!inbox_ || !inbox_->waiting()) return;
  if (inbox_->Deliver()) notifier_->setEnabled(true);
}

}  // namespace quill::app
