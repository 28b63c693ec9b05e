/*
 * Builds the UTF-8 text of what() once, so that the returned pointer lives as long as the error;
 * the constructors for a file risk and a machine setting delegate with no detail and then store
 * their payload.
 */
#include "record/record_error.h"

namespace pelora {

RecordError::RecordError(Kind kind, QString where, QString detail)
    : m_kind(kind),
      m_where(std::move(where)),
      m_detail(std::move(detail)),
      m_what((m_detail.isEmpty() ? QStringLiteral("record at %1").arg(m_where)
                                 : QStringLiteral("record at %1: %2").arg(m_where, m_detail))
                 .toUtf8()) {}

RecordError::RecordError(QString where, FileRisk risk)
    : RecordError(Kind::UnsafeFile, std::move(where), {}) {
    m_fileRisk = std::move(risk);
}

RecordError::RecordError(QString where, MachineSetting setting)
    : RecordError(Kind::RequiredByMachine, std::move(where), {}) {
    m_machineSetting = std::move(setting);
}

}  // namespace pelora
