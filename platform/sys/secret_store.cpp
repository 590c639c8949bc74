/*
 * Creates, reads and deletes secret items through blocking D-Bus calls to the desktop's secret
 * service. Each public function builds a SecretSession, which connects and opens a service
 * session, and closes both on return; only the connection counter and the type registration
 * outlive a call. IsOpen must be true before the session is used for anything else. Reading and
 * deleting look items up by attributes through Find, while writing goes to the collection that
 * Collection picks.
 */
#include "platform/sys/secret_store.h"

#include <stdlib.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>

namespace {

using Attributes = QMap<QString, QString>;

// The service's secret record: its session, parameters, value and content type.
struct SecretRecord {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

}  // namespace

Q_DECLARE_METATYPE(SecretRecord)

namespace {

// The fields go out in the order of the service's record type, (oayays); operator>> must read them
// in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SecretRecord& record) {
  argument.beginStructure();
  argument << record.session << record.parameters << record.value << record.contentType;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SecretRecord& record) {
  argument.beginStructure();
  argument >> record.session >> record.parameters >> record.value >> record.contentType;
  argument.endStructure();
  return argument;
}

constexpr const char* kBusName = "org.freedesktop.secrets";
constexpr const char* kServicePath = "/org/freedesktop/secrets";
constexpr const char* kServiceInterface = "org.freedesktop.Secret.Service";
constexpr const char* kItemInterface = "org.freedesktop.Secret.Item";
constexpr const char* kCollectionInterface = "org.freedesktop.Secret.Collection";
constexpr const char* kSessionCollection = "/org/freedesktop/secrets/collection/session";

// The static's initializer runs once, also when threads race here. Qt must know both types before
// a QVariant holding one can be sent.
void RegisterTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<SecretRecord>();
    qDBusRegisterMetaType<Attributes>();
    return true;
  }();
  (void)registered;
}

// A private connection to the session bus and a plain session of the secret service,
// both closed again when it ends. The bus is the user's own, so the secret crosses it as
// the user's other programs see it.
class SecretSession {
public:
  // A failed connection or OpenSession leaves session_ empty, which IsOpen reports as false.
  SecretSession() : bus_(Connect()) {
    RegisterTypes();
    if (!bus_.isConnected()) return;
    QDBusMessage reply = Call(kServicePath, kServiceInterface, "OpenSession",
                              {QString("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
      session_ = reply.arguments().at(1).value<QDBusObjectPath>();
  }
  // Close has to go out while the connection still works. The name is then copied and bus_
  // replaced by an empty connection, because Qt keeps a connection open while a QDBusConnection
  // object still refers to it.
  ~SecretSession() {
    if (IsOpen()) Call(session_.path(), "org.freedesktop.Secret.Session", "Close", {});
    const QString name = bus_.name();
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
  }
  SecretSession(const SecretSession&) = delete;
  SecretSession& operator=(const SecretSession&) = delete;

  // The service answers "/" where it has no object to name, so that path counts as no session.
  bool IsOpen() const { return !session_.path().isEmpty() && session_.path() != "/"; }
  const QDBusObjectPath& Session() const { return session_; }

  QDBusMessage Call(const QString& path, const char* interface, const char* method,
                    const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBusName, path, interface, method);
    call.setArguments(args);
    // The limit holds for each call by itself: LSecretStoreSet makes three calls before the
    // closing one, so it can wait longer than 5000 ms in all.
    return bus_.call(call, QDBus::Block, kLSecretStoreTimeoutMs);
  }

  // The unlocked items with these attributes; false when the service did not answer or
  // an item could only be unlocked by asking the user.
  bool Find(const Attributes& attributes, QList<QDBusObjectPath>& items) {
    QDBusMessage reply =
        Call(kServicePath, kServiceInterface, "SearchItems", {QVariant::fromValue(attributes)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return false;
    // The lists arrive still packed as a QDBusArgument, which qdbus_cast unpacks: unlocked items
    // first, locked ones second.
    items = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    if (locked.isEmpty()) return true;
    reply = Call(kServicePath, kServiceInterface, "Unlock", {QVariant::fromValue(locked)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return false;
    // A path other than "/" is a prompt the user would have to answer. items may already hold the
    // unlocked matches at this point, so callers use it only after true.
    if (reply.arguments().at(1).value<QDBusObjectPath>().path() != "/") return false;
    items += qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    return true;
  }

  // The default collection, or the service's session collection when it has none.
  QString Collection() {
    QDBusMessage reply = Call(kServicePath, kServiceInterface, "ReadAlias", {QString("default")});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
      const QString path = reply.arguments().at(0).value<QDBusObjectPath>().path();
      if (!path.isEmpty() && path != "/") return path;
    }
    return kSessionCollection;
  }

private:
  static QDBusConnection Connect() {
    // connectToBus hands back the existing connection when a name is in use, so each session takes
    // a fresh number: qumara-secrets-0, then qumara-secrets-1. The counter is atomic so that two
    // threads do not draw the same one.
    static std::atomic<int> counter{0};
    const QString name = QString("qumara-secrets-%1").arg(counter.fetch_add(1));
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return QDBusConnection::connectToBus(QString::fromUtf8(address), name);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
  }

  QDBusConnection bus_;
  QDBusObjectPath session_;
};

// A search returns the items that have at least the given attributes, so without a key the map
// matches every key of the account.
Attributes ItemAttributes(const char* account, const char* key) {
  Attributes attributes;
  attributes.insert("service", kLSecretStoreService);
  attributes.insert("account", QString::fromUtf8(account ? account : ""));
  if (key) attributes.insert("key", QString::fromUtf8(key));
  return attributes;
}

}  // namespace

bool LSecretStoreAvailable() { return SecretSession().IsOpen(); }

bool LSecretStoreSet(const char* account, const char* key, const char* label,
                     const std::string& secret) {
  SecretSession session;
  if (!session.IsOpen() || !account || !key) return false;
  QVariantMap properties;
  properties.insert("org.freedesktop.Secret.Item.Label",
                    QString::fromUtf8(label ? label : account));
  properties.insert("org.freedesktop.Secret.Item.Attributes",
                    QVariant::fromValue(ItemAttributes(account, key)));
  SecretRecord record{session.Session(), QByteArray(),
                      QByteArray(secret.data(), qsizetype(secret.size())), QString("text/plain")};
  // The last argument asks the service to replace an item with the same attributes instead of
  // adding a second.
  QDBusMessage reply = session.Call(session.Collection(), kCollectionInterface, "CreateItem",
                                    {properties, QVariant::fromValue(record), true});
  record.value.fill(0);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return false;
  // A prompt means a locked keyring that only the user can open.
  return reply.arguments().at(1).value<QDBusObjectPath>().path() == "/" &&
         reply.arguments().at(0).value<QDBusObjectPath>().path() != "/";
}

// secret is emptied first, so a failure leaves no old value in it. An item that gives no secret is
// passed over and the first that does ends the loop; a stored empty secret still returns true.
bool LSecretStoreGet(const char* account, const char* key, std::string& secret) {
  secret.clear();
  SecretSession session;
  QList<QDBusObjectPath> items;
  if (!session.IsOpen() || !account || !key || !session.Find(ItemAttributes(account, key), items))
    return false;
  for (const QDBusObjectPath& item : items) {
    QDBusMessage reply = session.Call(item.path(), kItemInterface, "GetSecret",
                                      {QVariant::fromValue(session.Session())});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) continue;
    SecretRecord record = qdbus_cast<SecretRecord>(reply.arguments().at(0));
    secret.assign(record.value.constData(), size_t(record.value.size()));
    record.value.fill(0);
    return true;
  }
  return false;
}

bool LSecretStoreDelete(const char* account, const char* key) {
  SecretSession session;
  QList<QDBusObjectPath> items;
  if (!session.IsOpen() || !account || !session.Find(ItemAttributes(account, key), items))
    return false;
  bool all = true;
  for (const QDBusObjectPath& item : items) {
    // The call comes before the test of all, so one failed deletion does not stop the others. With
    // no items the loop is skipped and the result is true.
    QDBusMessage reply = session.Call(item.path(), kItemInterface, "Delete", {});
    all = all && reply.type() == QDBusMessage::ReplyMessage;
  }
  return all;
}
