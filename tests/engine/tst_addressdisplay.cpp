#include "engine/AddressDisplay.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class tst_AddressDisplay : public QObject {
    Q_OBJECT

private slots:
    void hostInUnicodeOnlyWhenSafeToRead_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain IDN")
            << u"http://bücher.example/ü?q=ü"_s << u"http://bücher.example/ü?q=ü"_s;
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
        QTest::newRow("invisible characters in path, query and fragment")
            << everywhere << everywhere;
    }
    void hostInUnicodeOnlyWhenSafeToRead()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(addressForDisplay(QUrl(address)), shown);
    }
};

QTEST_APPLESS_MAIN(tst_AddressDisplay)
#include "tst_addressdisplay.moc"
