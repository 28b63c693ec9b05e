/*
 * Holds the window's texts: constants where nothing varies, and functions where a number, port or
 * reason goes in. All are inline, so many source files may include them and share one definition.
 */
#pragma once

#include <QString>

/// @file
/// What the window says to the operator. The Japanese texts are the product's own words.

namespace pelora::messages {

inline const QString kTitle = QStringLiteral("PELORA MMSI Setup Tool  Ver 1.00");

inline const QString kWrongLength =
    QStringLiteral("MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。");
// Both limits are part of the literal, so a change of the range needs a change here.
inline const QString kOutOfRange = QStringLiteral(
    "MMSIの値が範囲外です。\r\nMMSIの範囲は、200000000 から 799999999 です。");
inline const QString kFirstConfirmation = QStringLiteral(
    "設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?");
inline QString secondConfirmation(const QString& digits) {
    return QStringLiteral("MMSIを ") + digits + QStringLiteral(" で設定します。\r\n本当によろしいですか?");
}
inline const QString kSameAsBefore = QStringLiteral("MMSIが変更前と同じです。");
inline const QString kMmsiSet = QStringLiteral("MMSIを設定しました。");
inline const QString kMmsiNotConfirmed = QStringLiteral(
    "MMSIの設定を確認できませんでした。\r\n無線機の状態を確認してください。");

inline QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}
inline QString deviceLost(const QString& portName, const QString& reason) {
    QString text = QStringLiteral("無線機との接続が切れました（%1）。\r\n"
                                  "ケーブルと無線機の電源を確認してください。").arg(portName);
    // The reason is joined after arg() has run, so a %1 in it stays as written. An empty reason
    // adds no blank line.
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + reason;
}

}  // namespace pelora::messages
