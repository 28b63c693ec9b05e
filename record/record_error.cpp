#include "record_error.h"

namespace pelora {

RecordError::RecordError(Kind kind, QString where, QString detail)
    : m_kind(kind),
      m_where(std::move(where)),
      m_detail(std::move(detail)),
      m_what(QStringLiteral("record at %1: %2").arg(m_where, m_detail).toUtf8()) {}

}  // namespace pelora
