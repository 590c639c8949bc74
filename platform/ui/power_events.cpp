#include "platform/ui/power_events.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform::ui {
namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kManager[] = "org.freedesktop.login1.Manager";

// Whether a system bus may be there at all: without its socket Qt is not even asked, which
// would start a thread and wait for nothing.
bool SystemBusSocketExists() {
  const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  std::string path = "/var/run/dbus/system_bus_socket";
  if (address != nullptr) {
    const char* prefix = "unix:path=";
    if (std::strncmp(address, prefix, std::strlen(prefix)) != 0)
      return true;  // another kind of address: let the bus library try
    path = address + std::strlen(prefix);
    path = path.substr(0, path.find(','));
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

QDBusConnection* SystemBus() {
  if (!SystemBusSocketExists())
    return nullptr;
  static QDBusConnection& bus = *new QDBusConnection(QDBusConnection::systemBus());
  return bus.isConnected() ? &bus : nullptr;
}

class LoginManagerListener : public QObject {
  Q_OBJECT

public:
  explicit LoginManagerListener(std::function<void(PowerMessage)> callback) : callback_(std::move(callback)) {}

public slots:
  void PrepareForSleep(bool starting) {
    callback_(starting ? PowerMessage::kSystemWillSleep : PowerMessage::kSystemHasPoweredOn);
  }
  void PrepareForShutdown(bool starting) {
    if (starting)
      callback_(PowerMessage::kSystemWillPowerOff);
  }

private:
  std::function<void(PowerMessage)> callback_;
};

std::unique_ptr<LoginManagerListener>& Listener() {
  static std::unique_ptr<LoginManagerListener>& listener = *new std::unique_ptr<LoginManagerListener>;
  return listener;
}

// An inhibitor is a descriptor from the login manager: the hold lasts while it is open.
struct Hold {
  QDBusUnixFileDescriptor descriptor;
};

bool SetHold(std::unique_ptr<Hold>& hold, const char* what, bool on) {
  if (!on) {
    hold.reset();
    return true;
  }
  if (hold)
    return true;
  QDBusConnection* bus = SystemBus();
  if (bus == nullptr)
    return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, "Inhibit");
  call << QString(what) << QString("Qumara Video Editor") << QString("Work in progress") << QString("block");
  QDBusReply<QDBusUnixFileDescriptor> reply = bus->call(call);
  if (!reply.isValid() || !reply.value().isValid())
    return false;
  hold = std::make_unique<Hold>(Hold{reply.value()});
  return true;
}

std::unique_ptr<Hold>& SleepHold() {
  static std::unique_ptr<Hold>& hold = *new std::unique_ptr<Hold>;
  return hold;
}

std::unique_ptr<Hold>& PowerOffHold() {
  static std::unique_ptr<Hold>& hold = *new std::unique_ptr<Hold>;
  return hold;
}

}  // namespace

bool RegisterPowerEvents(std::function<void(PowerMessage)> callback) {
  if (Listener())
    return true;
  QDBusConnection* bus = SystemBus();
  if (bus == nullptr)
    return false;
  auto listener = std::make_unique<LoginManagerListener>(std::move(callback));
  if (!bus->connect(kService, kPath, kManager, "PrepareForSleep", listener.get(), SLOT(PrepareForSleep(bool))))
    return false;
  bus->connect(kService, kPath, kManager, "PrepareForShutdown", listener.get(), SLOT(PrepareForShutdown(bool)));
  Listener() = std::move(listener);
  return true;
}

void UnregisterPowerEvents() {
  QDBusConnection* bus = SystemBus();
  if (!Listener() || bus == nullptr)
    return;
  bus->disconnect(kService, kPath, kManager, "PrepareForSleep", Listener().get(), SLOT(PrepareForSleep(bool)));
  bus->disconnect(kService, kPath, kManager, "PrepareForShutdown", Listener().get(), SLOT(PrepareForShutdown(bool)));
  Listener().reset();
}

bool IsPowerEventsRegistered() { return Listener() != nullptr; }

bool HoldOffSleep(bool hold) { return SetHold(SleepHold(), "sleep", hold); }

bool HoldOffPowerOff(bool hold) { return SetHold(PowerOffHold(), "shutdown", hold); }

}  // namespace platform::ui

#include "power_events.moc"
