garbage that is never read
