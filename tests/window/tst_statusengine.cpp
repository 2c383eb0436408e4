#include "LoopbackHttpServer.h"
#include "TempWorkingDir.h"
#include "TestMain.h"
#include "assembleWindow.h"

#include "window/PanelStatusBar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The status bar following the real engine while it loads from a loopback server.
class tst_StatusEngine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingWhileTheServerHoldsTheAnswerThenReady();
    void addressFollowsARedirect();
    void hostInUnicodeOnlyWhenSafeToRead_data();
    void hostInUnicodeOnlyWhenSafeToRead();
    void aPageCannotTurnItsAddressAround();

private:
    QString panel(int number) const
    {
        return m_window->findChild<PanelStatusBar *>("StatusBar1")->panelText(number);
    }

    std::unique_ptr<TempWorkingDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<frmExplorer> m_window;
};

void tst_StatusEngine::init()
{
    m_dir = std::make_unique<TempWorkingDir>();
    QVERIFY(m_dir->isValid());
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY2(m_server->isListening(), qPrintable(m_server->errorString()));
    m_server->setRoute("/home", "<title>home</title><p>home</p>");
    writeFile("home.ad", m_server->url("/home").toString().toUtf8() + "\r\n");
    m_window = assembleWindow().window;
    QVERIFY(m_window->start());
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(panel(3), m_server->url("/home").toString(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(panel(2), QStringLiteral("Ready"), 15000);
}

void tst_StatusEngine::cleanup()
{
    m_window.reset();
    m_server.reset();
    m_dir.reset();
}

void tst_StatusEngine::openingWhileTheServerHoldsTheAnswerThenReady()
{
    m_server->setRoute("/slow", "<title>slow</title><p>slow</p>");
    m_server->setDelay("/slow", 1000);
    auto *box = m_window->findChild<QLineEdit *>("txtAddress");
    box->setText(m_server->url("/slow").toString());
    QElapsedTimer held;
    held.start();
    m_window->findChild<QAction *>("mnuGoTo")->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(panel(2), QStringLiteral("Opening..."), 5000);
    QCOMPARE(panel(3), m_server->url("/slow").toString());
    // Still opening half-way through the server's wait.
    QTest::qWait(400);
    QCOMPARE(panel(2), QStringLiteral("Opening..."));
    QTRY_COMPARE_WITH_TIMEOUT(panel(2), QStringLiteral("Ready"), 10000);
    QVERIFY(held.elapsed() >= 1000);
    QCOMPARE(panel(3), m_server->url("/slow").toString());
    QCOMPARE(panel(1), QStringLiteral("Status:"));
}

void tst_StatusEngine::addressFollowsARedirect()
{
    m_server->setRoute("/target", "<title>target</title><p>target</p>");
    m_server->setRedirect("/moved", "/target");
    auto *box = m_window->findChild<QLineEdit *>("txtAddress");
    box->setText(m_server->url("/moved").toString());
    m_window->findChild<QAction *>("mnuGoTo")->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(panel(3), m_server->url("/target").toString(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(panel(2), QStringLiteral("Ready"), 10000);
    // The address box keeps what the user typed.
    QCOMPARE(box->text(), m_server->url("/moved").toString());
}

void tst_StatusEngine::hostInUnicodeOnlyWhenSafeToRead_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain IDN") << u"http://bücher.example/ü?q=ü"_s
                               << u"http://bücher.example/ü?q=ü"_s;
    QTest::newRow("one script, not Latin") << u"http://пример.рф/"_s << u"http://пример.рф/"_s;
    QTest::newRow("Latin with Han") << u"http://ab中文.com/"_s << u"http://ab中文.com/"_s;
    QTest::newRow("Cyrillic a in Latin")
        << u"http://user@аpple.com:8080/ü"_s << u"http://xn--pple-43d.com:8080/ü"_s;
    QTest::newRow("Cyrillic all Latin-alike")
        << u"http://аррӏе.com/"_s << "http://xn--80ak6aa92e.com/";
    QTest::newRow("Greek omicron in Latin")
        << u"http://gοogle.com/"_s << "http://xn--gogle-rce.com/";
    QTest::newRow("Latin beyond ASCII with Han")
        << u"http://é中文.com/"_s << "http://xn--9ca4760bowo.com/";
    // Another host's name before the real one, and a password on the screen.
    QTest::newRow("user name and password") << "http://www.bank.example:secret@127.0.0.1:9/"
                                            << "http://127.0.0.1:9/";
    QTest::newRow("text turned around in the path") << "http://127.0.0.1:9/p/%E2%80%AEgpj.exe"
                                                    << "http://127.0.0.1:9/p/%E2%80%AEgpj.exe";
    const QByteArray unseen =
        QUrl::toPercentEncoding(QString::fromUtf16(u"\u00ad\u034f\u061c\u115f\u180e\u200b"
                                                   u"\u200e\u200f\u202a\u202b\u202c\u202d"
                                                   u"\u202e\u2060\u2066\u2067\u2068\u2069"
                                                   u"\u3164\ufeff"));
    const QString everywhere = "http://127.0.0.1:9/a" + unseen + "?q=" + unseen + "#" + unseen;
    QTest::newRow("invisible characters in path, query and fragment") << everywhere << everywhere;
}

void tst_StatusEngine::hostInUnicodeOnlyWhenSafeToRead()
{
    // Offline, the engine goes to the address, and the request is refused
    // before any name is looked up.
    QFETCH(QString, address);
    QFETCH(QString, shown);
    writeFile("home.ad", address.toUtf8() + "\r\n");
    m_window->findChild<QAction *>("mnuOffline")->trigger();
    m_window->findChild<QAction *>("mnuHome")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(panel(3), shown, 10000);
}

void tst_StatusEngine::aPageCannotTurnItsAddressAround()
{
    m_server->setRoute(
        "/turn", "<script>history.pushState({}, '', '/\\u202emoc.knab.www//:sptth')</script>");
    m_window->findChild<QLineEdit *>("txtAddress")->setText(m_server->url("/turn").toString());
    m_window->findChild<QAction *>("mnuGoTo")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(
        panel(3), m_server->url("/").toString() + "%E2%80%AEmoc.knab.www//:sptth", 10000);
}

CORVANE_TEST_MAIN(tst_StatusEngine)
#include "tst_statusengine.moc"
