// A library of the about library's name that leaves a file in the working
// folder as soon as it is loaded, so a test can tell it was never loaded.
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void leaveMark()
{
    const int fd = ::open("infopane-was-loaded", O_CREAT | O_WRONLY, 0644);
    if (fd >= 0)
        ::close(fd);
}

extern "C" __attribute__((visibility("default"))) void ShowForm() {}
