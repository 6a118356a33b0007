// The client's diagnostic switch: a build-time constant, off in the delivered program. Test
// builds turn it on with the compile definition QV_CLIENT_DEBUG=1; nothing at run time can.
#ifndef QV_RCMD_CLIENT_DEBUG_H_
#define QV_RCMD_CLIENT_DEBUG_H_

#ifndef QV_CLIENT_DEBUG
#define QV_CLIENT_DEBUG 0
#endif

namespace rcmdclient {

inline constexpr bool CLIENT_DEBUG = QV_CLIENT_DEBUG != 0;

}  // namespace rcmdclient

#endif  // QV_RCMD_CLIENT_DEBUG_H_
