// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"

#include "core/Result.h"

#include <memory>

using namespace quorlix;

namespace {

// Checks Result, which holds either a value or an error, by way of a small function that halves
// even numbers and fails with a text on odd ones. The cases cover reading both sides, a value and
// an error of one type, a result without a value, and a move-only value.
Result<int> half(int value)
{
    // Compared with 0 and not with 1, because -7 % 2 is -1 in C++.
    if (value % 2 != 0)
        return unexpected(QStringLiteral("%1 is odd").arg(value));
    return value / 2;
}

}  // namespace

class tst_Result final : public QObject {
    Q_OBJECT

private slots:
    void value_isThere()
    {
        const Result<int> result = half(8);
        QVERIFY(result.has_value());
        QVERIFY(bool(result));
        QCOMPARE(result.value(), 4);
        QCOMPARE(*result, 4);
        // With a value present, error_or gives back the fallback it was passed.
        QCOMPARE(result.error_or(QStringLiteral("none")), QStringLiteral("none"));
    }

    void error_isThere()
    {
        const Result<int> result = half(7);
        QVERIFY(!result.has_value());
        QVERIFY(!result);
        QCOMPARE(result.error(), QStringLiteral("7 is odd"));
        QCOMPARE(result.error_or(QStringLiteral("none")), QStringLiteral("7 is odd"));
    }

    // A value and an error of the same type are told apart.
    void sameTypes_keepTheirSides()
    {
        const Result<QString> value = QStringLiteral("text");
        const Result<QString> error = unexpected(QStringLiteral("text"));
        QVERIFY(value);
        QCOMPARE(value->size(), 4);
        QVERIFY(!error);
        QCOMPARE(error.error(), QStringLiteral("text"));
    }

    void voidResult_isGoodUnlessFailed()
    {
        // Default construction means success, as there is no value to supply.
        const Result<void> good;
        QVERIFY(good.has_value());
        const Result<void> bad = unexpected(QStringLiteral("why"));
        QVERIFY(!bad);
        QCOMPARE(bad.error(), QStringLiteral("why"));
        QCOMPARE(bad.error_or(QString()), QStringLiteral("why"));
    }

    // A value that can only be moved comes out whole; an error of another type converts.
    void movedValue_andOtherErrorType()
    {
        Result<std::unique_ptr<int>, int> owned = std::make_unique<int>(5);
        // value() has to be called on an rvalue: a unique_ptr can't be copied out of owned.
        const std::unique_ptr<int> taken = std::move(owned).value();
        QCOMPARE(*taken, 5);
        const Result<void, qint64> failed = unexpected(3);
        QCOMPARE(failed.error(), qint64(3));
    }
};

QTEST_GUILESS_MAIN(tst_Result)
#include "tst_result.moc"
