// The floor of the CGI mechanism: a program the web server starts per request that reads nothing and
// only answers "ok". The receiver's time per report is measured against it.
#include <cstdio>

int main()
{
    std::fputs("Status: 200 OK\r\nContent-Type: text/plain\r\n\r\nok\n", stdout);
    return 0;
}
