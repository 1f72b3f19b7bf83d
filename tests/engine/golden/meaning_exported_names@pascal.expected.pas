library Meaningexports;

function ext(A: Integer): Integer; Stdcall; External 'lib.dll';
function Ext2: Integer; External 'lib.dll' Name 'ext2';
procedure imported; Cdecl; External;

procedure Myproc; Cdecl;
begin
  Ext2;
end;

exports myProc, ext name 'Ext';

begin
end.
