// The file manager's bus call as it goes out: against a private session bus on which this
// test itself answers as org.freedesktop.FileManager1, and the folder opened when no file
// manager is there.
#include "platform/ui/file_manager_reveal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

// Notes every call it gets and answers it with an empty reply.
class FakeFileManager : public QDBusVirtualObject {
public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    calls.push_back(message);
    connection.send(message.createReply());
    return true;
  }
  std::vector<QDBusMessage> calls;
};

// A session bus of the test's own, replacing the user's for this process.
class PrivateBus {
public:
  PrivateBus() {
    qmtest::ToolResult started = qmtest::RunTool(
        {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
    const size_t line = started.out.find('\n');
    if (started.exitCode != 0 || line == std::string::npos) return;
    address = started.out.substr(0, line);
    pid_ = std::atoi(started.out.c_str() + line + 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  std::string address;

private:
  int pid_ = 0;
};

TEST(RevealInFileManager, AsksTheFileManagerOnTheBusAndOpensTheFolderWithoutOne) {
#if defined(__SANITIZE_THREAD__)
  // Qt's bus connection runs on a thread of its own that hands its messages over through
  // Qt's atomics, which ThreadSanitizer cannot see: every exchange reads as a race there.
  GTEST_SKIP() << "a live bus connection under ThreadSanitizer";
#endif
  ASSERT_TRUE(qmtest::RequireTool("dbus-daemon"));
  ui::test::EnsureGuiApplication();
  PrivateBus bus;
  ASSERT_FALSE(bus.address.empty());
  std::vector<std::string> opened;
  ui::test::SetOpenFolderCall([&opened](const std::string& folder) { opened.push_back(folder); });

  QDBusConnection manager =
      QDBusConnection::connectToBus(QString::fromStdString(bus.address), "file-manager");
  ASSERT_TRUE(manager.isConnected());
  FakeFileManager fake;
  ASSERT_TRUE(manager.registerVirtualObject("/org/freedesktop/FileManager1", &fake));
  ASSERT_TRUE(manager.registerService("org.freedesktop.FileManager1"));

  ui::RevealInFileManager("/home/user/My Movies/Été.mp4");
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !fake.calls.empty(); }, 10000));
  const QDBusMessage& call = fake.calls[0];
  EXPECT_EQ(call.interface(), "org.freedesktop.FileManager1");
  EXPECT_EQ(call.member(), "ShowItems");
  ASSERT_EQ(call.arguments().size(), 2);
  EXPECT_EQ(call.arguments()[0].toStringList(),
            QStringList{"file:///home/user/My%20Movies/%C3%89t%C3%A9.mp4"});
  EXPECT_EQ(call.arguments()[1].toString(), "");
  ui::test::RunPendingEvents();
  EXPECT_TRUE(opened.empty());

  // Nobody answers to the name any more: the folder opens instead.
  manager.unregisterService("org.freedesktop.FileManager1");
  ui::RevealInFileManager("/home/user/My Movies/Été.mp4");
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !opened.empty(); }, 10000));
  EXPECT_EQ(opened, std::vector<std::string>{"file:///home/user/My%20Movies"});
  EXPECT_EQ(fake.calls.size(), 1u);

  QDBusConnection::disconnectFromBus("file-manager");
  ui::test::SetOpenFolderCall(nullptr);
}

}  // namespace
