unit UsesConditionalUnits;

interface

uses
{$IFDEF MSWINDOWS}
  Windows, ShellApi
{$ENDIF}
{$IFDEF Unix}
  Unix
{$ENDIF}
{$IFDEF fpc}
  , LCLIntf, fileutil
{$ENDIF};

implementation

end.
