library meaningexports;

function ext(a: Integer): Integer; stdcall; external 'lib.dll';
function ext2: Integer; external 'lib.dll' name 'ext2';
procedure imported; cdecl; external;

procedure myproc; cdecl;
begin
  ext2;
end;

exports myProc, ext name 'Ext';

begin
end.
