#include "CErrorText.h"

QString CErrorText::socket(QAbstractSocket::SocketError error)
{
    using S = QAbstractSocket;
    switch (error) {
    case S::ConnectionRefusedError:
        return QStringLiteral("连接被对方拒绝");
    case S::RemoteHostClosedError:
        return QStringLiteral("对方关闭了连接");
    case S::HostNotFoundError:
        return QStringLiteral("找不到主机");
    case S::SocketAccessError:
        return QStringLiteral("没有使用该端口的权限");
    case S::SocketResourceError:
        return QStringLiteral("系统网络资源不足");
    case S::SocketTimeoutError:
        return QStringLiteral("网络操作超时");
    case S::DatagramTooLargeError:
        return QStringLiteral("数据报过大");
    case S::NetworkError:
        return QStringLiteral("网络不通");
    case S::AddressInUseError:
        return QStringLiteral("端口已被占用");
    case S::SocketAddressNotAvailableError:
        return QStringLiteral("本机没有该地址");
    case S::UnsupportedSocketOperationError:
        return QStringLiteral("本机不支持该网络操作");
    case S::UnfinishedSocketOperationError:
        return QStringLiteral("上一个网络操作尚未完成");
    case S::ProxyAuthenticationRequiredError:
        return QStringLiteral("代理服务器要求身份验证");
    case S::SslHandshakeFailedError:
        return QStringLiteral("SSL 握手失败");
    case S::ProxyConnectionRefusedError:
        return QStringLiteral("代理服务器拒绝连接");
    case S::ProxyConnectionClosedError:
        return QStringLiteral("代理服务器意外关闭了连接");
    case S::ProxyConnectionTimeoutError:
        return QStringLiteral("连接代理服务器超时");
    case S::ProxyNotFoundError:
        return QStringLiteral("找不到代理服务器");
    case S::ProxyProtocolError:
        return QStringLiteral("与代理服务器通信出错");
    case S::OperationError:
        return QStringLiteral("套接字当前的状态不允许该操作");
    case S::SslInternalError:
        return QStringLiteral("SSL 内部错误");
    case S::SslInvalidUserDataError:
        return QStringLiteral("SSL 数据无效");
    case S::TemporaryError:
        return QStringLiteral("暂时的网络错误, 请稍后再试");
    case S::UnknownSocketError:
        break;
    }
    return QStringLiteral("未知的网络错误(%1)").arg(int(error));
}

QString CErrorText::file(QFileDevice::FileError error)
{
    using F = QFileDevice;
    switch (error) {
    case F::NoError:
        return QString();
    case F::ReadError:
        return QStringLiteral("读文件出错");
    case F::WriteError:
        return QStringLiteral("写文件出错(磁盘已满或没有写入权限)");
    case F::FatalError:
        return QStringLiteral("文件系统发生严重错误");
    case F::ResourceError:
        return QStringLiteral("系统资源不足(磁盘空间或可打开的文件数)");
    case F::OpenError:
        return QStringLiteral("无法打开文件(文件不存在或没有访问权限)");
    case F::AbortError:
        return QStringLiteral("文件操作被中止");
    case F::TimeOutError:
        return QStringLiteral("文件操作超时");
    case F::RemoveError:
        return QStringLiteral("无法删除文件");
    case F::RenameError:
        return QStringLiteral("无法替换文件(没有写入权限或文件正被使用)");
    case F::PositionError:
        return QStringLiteral("无法定位到文件中的位置");
    case F::ResizeError:
        return QStringLiteral("无法改变文件大小");
    case F::PermissionsError:
        return QStringLiteral("无法设置文件权限");
    case F::CopyError:
        return QStringLiteral("无法复制文件");
    case F::UnspecifiedError:
        break;
    }
    return QStringLiteral("未知的文件错误(%1)").arg(int(error));
}

QString CErrorText::process(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return QStringLiteral("程序无法启动(文件不存在或没有执行权限)");
    case QProcess::Crashed:
        return QStringLiteral("程序异常退出");
    case QProcess::Timedout:
        return QStringLiteral("等待程序超时");
    case QProcess::WriteError:
        return QStringLiteral("向程序写入数据出错");
    case QProcess::ReadError:
        return QStringLiteral("从程序读取数据出错");
    case QProcess::UnknownError:
        break;
    }
    return QStringLiteral("程序发生未知错误");
}
