library MEANINGEXPORTS;

function ext(A: Integer): Integer; STDCALL; EXTERNAL 'lib.dll';
function EXT2: Integer; EXTERNAL 'lib.dll' NAME 'ext2';
procedure imported; CDECL; EXTERNAL;

procedure MYPROC; CDECL;
begin
  EXT2;
end;

exports myProc, ext name 'Ext';

begin
end.
