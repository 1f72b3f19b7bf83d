interfaceX
